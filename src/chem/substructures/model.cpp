// Reads and evaluates the substructure model.
#include "chem/substructures/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "platform/file_reader.h"

namespace radida::chem {
namespace {

// Turns a text file of three-line entries into fits, and a number of votes into a probability.
// Each entry is a heading followed by the curves for presence and absence, and its position in the
// file is the substructure's index, so entries are never skipped. The reader stops at the first
// bad entry and keeps those before it. An estimate weighs the two curves against each other, and
// where presence looks unlikely it may turn into a negative value for absence, using the heading's
// two numbers.
constexpr std::size_t kLongestHeading = 99;
constexpr std::size_t kLongestCurveLine = 1024;

/// The absence of a substructure that is this rare is no news.
constexpr double kRareRate = 0.02;
// From this probability on, an estimate is never turned into one of absence.
constexpr double kUnlikely = 0.2;

// Converting a double beyond the range of float is undefined, hence the clamp.
float to_float(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

std::string_view take_token(std::string_view& line) {
  line = trim_left(line);
  return take_while(line, [](char c) { return !is_space(c); });
}

/// "number name a/b c d".
std::optional<SubstructureFit> parse_heading(std::string_view line) {
  // The number and the name are passed over. "12 ring 3/60 0.1 0.25" gives odds of 3 / 60 = 0.05
  // and a base rate of 0.25.
  take_token(line);
  take_token(line);
  const double numerator = leading_double(take_while(line, [](char c) { return c != '/'; }));
  line = drop(line, 1);
  const double denominator = leading_double(take_token(line));
  const std::string_view first_rate = take_token(line);
  if (denominator == 0 || first_rate.empty()) return std::nullopt;

  const float base_rate = to_float(leading_double(line));
  // The empty fit still takes its place in the model, and its zero odds keep estimate() from
  // reporting absence. Other fits have a base rate above 0.02, so dividing by it is possible.
  if (leading_double(first_rate) <= kRareRate || base_rate <= kRareRate) return SubstructureFit{};
  // A numerator of 0 counts as 1, since odds of 0 would mean that absence tells nothing.
  return SubstructureFit{to_float((numerator == 0 ? 1 : numerator) / denominator), base_rate};
}

bool read_curve(platform::FileReader& file, SubstructureFit::Curve& curve) {
  std::string line;
  if (!file.read_line_truncated(line, kLongestCurveLine)) return false;
  std::string_view rest = line;
  for (float& coefficient : curve) coefficient = to_float(leading_double(take_token(rest)));
  return true;
}

/// How many compounds get that many votes. The curve is ten times the logarithm of one more.
double frequency(const SubstructureFit::Curve& curve, int votes) {
  const double x = votes;
  // For 0 to 25 votes both divisors stay between 1 and 26.
  const double value =
      curve[1] * x + curve[0] + curve[2] / (x + 1) + curve[3] / (kAllVotes - x + 1);
  // Undoes the logarithm: a value of 10 gives e - 1, about 1.72. Negative values count as 0, so no
  // frequency is below zero.
  return std::exp(std::max(value, 0.0) / 10) - 1;
}

}  // namespace

double SubstructureFit::estimate(int votes) const {
  const double with = votes > 0 ? frequency(presence, votes) : 0;
  // Frequencies of 3 with and 1 without give 0.75. The test for zero also avoids 0 / 0 when both
  // curves give nothing.
  const double probability =
      with > 0 ? static_cast<float>(with / (frequency(absence, votes) + with)) : 0;
  if (odds_without_votes == 0 || probability >= kUnlikely) return probability;

  const double odds = probability != 0 ? probability / (1 - probability) : odds_without_votes;
  const double rate = base_rate;
  // With a base rate of 0.25 and odds of 0.05, this is -1 / (3 * 0.05 + 1), about -0.87. Smaller
  // odds bring it closer to -1.
  return -1 / ((1 - rate) / rate * odds + 1);
}

std::optional<std::vector<SubstructureFit>> read_substructure_model(std::string_view path) {
  std::optional<platform::FileReader> file = platform::FileReader::open(path);
  if (!file) return std::nullopt;
  std::vector<SubstructureFit> model;
  std::string line;
  while (model.size() < kSubstructureCount && file->read_line_truncated(line, kLongestHeading)) {
    std::optional<SubstructureFit> fit = parse_heading(line);
    // Both curves are read even for a rare substructure, or the next heading would be looked for
    // in the wrong line.
    if (!fit || !read_curve(*file, fit->presence) || !read_curve(*file, fit->absence)) break;
    model.push_back(*fit);
  }
  // A failed read ends the loop just as the end of the file does; only this tells them apart.
  if (file->failed()) return std::nullopt;
  return model;
}

}  // namespace radida::chem
