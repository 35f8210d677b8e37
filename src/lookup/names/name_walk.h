// One call's moves in a library's sorted name list. Private to the name search.
#pragma once

#include <optional>
#include <string_view>

#include "lookup/names/name_search.h"

namespace radida::lookup {

/// Everything that it is given must outlive it. `page` is null when no positions are wanted.
class NameWalk {
 public:
  NameWalk(isam::Index& index, NameSource& names, ListPlace& place, KeyPage* page,
           SearchNotice& notice, NameListing& listing)
      : index_(index),
        names_(names),
        place_(place),
        page_(page),
        notice_(notice),
        listing_(listing) {}

  Status run(const NameQuery& query);

 private:
  enum class Direction : std::uint8_t { Forwards, Backwards };

  Status open_at_name(std::string_view name, std::size_t max_names);
  Status open_at_position(std::int32_t position, std::size_t max_names);
  Status scroll(std::int32_t steps, std::size_t max_names);
  Status turn_page(Direction direction, std::size_t max_names);
  Status locate(const NameQuery& query);

  Status list(isam::Entry entry, Direction direction, std::size_t max_names);
  isam::Key search_key(std::string_view name) const;
  isam::Entry entry_before(const isam::Key& key);
  isam::Entry neighbour(const isam::Key& key, Direction direction);
  /// Gives the steps that were not made because the list ended, with the sign of `steps`.
  std::int32_t move(isam::Entry& entry, std::int32_t steps);

  isam::Index& index_;
  NameSource& names_;
  ListPlace& place_;
  KeyPage* page_;
  SearchNotice& notice_;
  NameListing& listing_;
};

}  // namespace radida::lookup
