// The result of a search code that lists locators, as spectrum IDs.
#include "support/hits.h"

#include "storage/library/reading/side_data.h"

namespace radida::test {

// Runs search codes that fill a locator list, and turns the result into spectrum IDs that a test
// can compare and print. list_ids lends the request a list, calls newsearch and passes the first
// request.count locators to ids_of. The overload with a text builds its request over the host's
// open libraries first.
std::vector<std::uint32_t> ids_of(const Host& host, std::span<const Locator> locators) {
  std::vector<std::uint32_t> ids;
  for (const Locator locator : locators) {
    const Result<FixedPart> fixed = read_fixed_part(host.libraries(), locator);
    ids.push_back(fixed ? fixed->id(host.libraries().kind_of(locator.library)) : 0);
  }
  return ids;
}

std::ostream& operator<<(std::ostream& out, const Listed& listed) {
  out << "result " << listed.result << ", IDs";
  for (const std::uint32_t id : listed.ids) out << ' ' << id;
  return out;
}

Listed list_ids(const Host& host, radida_request& request, std::uint32_t code,
                std::uint32_t capacity) {
  std::vector<Locator> locators(capacity);
  request.request_code = code;
  request.locators = locators.data();
  request.capacity = capacity;
  request.count = 0;
  Listed listed{newsearch(&request, code)};
  // The list dies with this call, so the caller's request must not keep a pointer to it.
  request.locators = nullptr;
  listed.ids = ids_of(host, std::span(locators).first(request.count));
  return listed;
}

Listed list_ids(const Host& host, std::string_view text, std::uint32_t code,
                std::uint32_t capacity) {
  radida_request request = host.request(text);
  return list_ids(host, request, code, capacity);
}

}  // namespace radida::test
