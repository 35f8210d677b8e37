// The "Sample=" value of a comment.
#include "storage/library/reading/sample_items.h"

#include <algorithm>
#include <cstddef>

#include "base/numbers.h"
#include "base/text.h"

namespace radida {
namespace {

constexpr std::size_t kMaxItems = 64;

std::string_view sample_value(std::string_view comment) {
  constexpr std::string_view kKey = " Sample=";
  std::string_view value;
  if (starts_with_ignoring_case(comment, kKey.substr(1))) {
    value = comment.substr(kKey.size() - 1);
  } else if (const std::size_t key = find_ignoring_case(comment, kKey); key != kNotFound) {
    value = comment.substr(key + kKey.size());
  }
  if (!consume(value, "\"")) return value.substr(0, value.find(' '));

  const std::string_view quoted = take_while(value, [](char c) { return c != '"'; });
  return value == "\"" || value.starts_with("\" ") ? quoted : std::string_view();
}

std::string_view take_bracketed(std::string_view& list) {
  if (!consume(list, "(")) return {};
  const std::string_view item = take_while(list, [](char c) { return c != ')'; });
  return consume(list, ")") ? item : std::string_view();
}

std::string_view take_up_to_slash(std::string_view& list) {
  const std::string_view item = take_while(list, [](char c) { return c != '/'; });
  consume(list, "/");
  return item;
}

}  // namespace

std::vector<SampleItem> sample_items(std::string_view comment) {
  std::string_view list = sample_value(comment);
  std::string_view after_count = list;
  const std::string_view count = take_while(after_count, is_digit);
  const bool bracketed = !count.empty() && after_count.starts_with('(');

  std::size_t limit = kMaxItems;
  if (bracketed || (!count.empty() && consume(after_count, "/"))) {
    limit = std::min(limit, saturate<std::size_t>(leading_int(count)));
    list = after_count;
  }
  std::vector<SampleItem> items;
  while (items.size() < limit) {
    std::string_view item = bracketed ? take_bracketed(list) : take_up_to_slash(list);
    if (byte_value(char_at(item, 0)) <= ' ') break;
    const std::string_view key = take_while(item, [](char c) { return c != ','; });
    items.push_back({key, item});
  }
  return items;
}

}  // namespace radida
