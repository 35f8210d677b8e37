// The MS/MS score without annotation: cosines, the query's noise, the damping of the dominant
// pairs, the fuzzy intensity classes of both spectra and the probability that combines them.
#include "reference/msms_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace radida::reference {
namespace {

// Scores a query spectrum against a library spectrum whose peaks already name their query bins.
// score_msms() sums the matched and unmatched intensities and takes three cosines from these first
// sums. It then damps the leading pairs and evens out the others, changing the sums and the
// working copies in Spectra together, while the input stays as it was for comparing raw heights.
// Only after that does classes_of() sort both spectra into major, middle and noise peaks, whose
// matched shares are joined with the cosine to a probability. The branches taken are noted by name
// if the caller passes a set.
void reach(std::set<std::string>* branches, const char* name) {
  if (branches) branches->insert(name);
}

/// The three largest values offered, the first offered first among equals.
template <typename Entry>
struct TopThree {
  std::array<Entry, 3> entries{};
  // Keys start at zero, so an offer of zero is not kept and its entry stays at the default. Offers
  // of 5, 9 and 5 leave 9, 5, 5.
  std::array<double, 3> keys{};

  void offer(double key, const Entry& entry) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (key > keys[i]) {
        // Moves from the back, so that no entry is overwritten before it has been copied.
        for (std::size_t j = 2; j > i; --j) {
          keys[j] = keys[j - 1];
          entries[j] = entries[j - 1];
        }
        keys[i] = key;
        entries[i] = entry;
        return;
      }
    }
  }
};

// An empty place among the top three holds -1 for both indices, so its key has to be checked
// before they are used.
struct Pair {
  double q = 0;  ///< weighted query intensity
  double l = 0;  ///< weighted library intensity
  int bin = -1;
  int peak = -1;
};

// The product sums square roots of intensities, so a and b are plain sums of intensities, not of
// their squares. A product of 30 with sums of 50 and 50 gives 100 * sqrt(900 / 2500) = 60. An
// empty spectrum gives 0 instead of a division by zero.
double cosine(double product, double a, double b) {
  return a * b == 0 ? 0.0 : 100 * std::sqrt(product * product / (a * b));
}

// Falls in a straight line between the bounds: 0.00225 of the strongest peak is half noise.
double noise_membership(double r) {
  if (r < 0.0015) return 1;
  if (r <= 0.003) return (0.003 - r) / 0.0015;
  return 0;
}

double major_membership(double r) {
  if (r > 0.2) return 1;
  if (r > 0.1) return (r - 0.1) / 0.1;
  return 0;
}

/// The slots of the class statistics that the combined probability reads.
struct Classes {
  // Groups of four hold major, middle, noise and their total. 0, 8 and 20 begin the fourth roots,
  // the ratios and the counts of all peaks, 4, 12 and 24 those of the matched ones. 16 to 19 hold
  // noise intensities, 28 to 37 the matched shares, 50 to 53 the unmatched peaks.
  std::array<double, 54> slot{};
};

Classes classes_of(const std::vector<double>& weighted, const std::vector<bool>& matched,
                   double normaliser, double reference_count) {
  Classes c;
  auto& s = c.slot;
  double fourth_powers = 0;
  double cubes = 0;
  for (std::size_t i = 0; i < weighted.size(); ++i) {
    const double x = weighted[i];
    const double r = x / normaliser;
    if (r == 0) continue;
    const double major = major_membership(r);
    const double noise = noise_membership(r);
    // Not below zero, since the ranges of noise and major do not overlap. A ratio of 0.15 is half
    // major and half middle.
    const double middle = 1 - major - noise;
    const double t = std::pow(r, 0.25);
    const double root = std::sqrt(x);
    const double memberships[3] = {major, middle, noise};
    const auto add = [&](std::size_t t_slot, std::size_t r_slot, std::size_t count_slot) {
      for (std::size_t k = 0; k < 3; ++k) {
        s[t_slot + k] += memberships[k] * t;
        s[r_slot + k] += memberships[k] * r;
        s[count_slot + k] += memberships[k];
      }
      s[t_slot + 3] += t;
      s[r_slot + 3] += r;
      s[count_slot + 3] += 1;
    };
    add(0, 8, 20);
    s[16] += noise * x;
    s[18] += noise * root;
    if (matched[i]) {
      add(4, 12, 24);
      s[17] += noise * x;
      s[19] += noise * root;
    } else {
      fourth_powers += r * r * r * r;
      cubes += r * r * r;
    }
  }
  s[53] = 1;
  if (cubes > 0) {
    // For k unmatched peaks of equal ratio r, m is r, the spread is k and e is k * r. Strong peaks
    // dominate through the high powers.
    const double m = fourth_powers / cubes;
    const double spread = cubes / (m * m * m);
    const double e = m * spread;
    const double q = s[24] > 0.1 ? e / s[24] : e / reference_count;
    s[50] = m;
    s[51] = e;
    s[52] = spread;
    // The factor is 1 at q = 0 and reaches its lower bound of 0.5 at q = 0.45. Without matched
    // pairs q is infinite, which gives 0.5 too.
    s[53] = std::max(1.2 - std::sqrt(q + 0.04), 0.5);
  }
  if (s[1] > 0) {
    const double weight = 8 * s[21];
    s[28] += weight * (s[5] / s[1]);
    s[29] += weight;
    s[31] += weight * (s[13] / s[9]);
  }
  if (s[0] > 0) {
    const double weight = 16 * s[20];
    s[28] += weight * (s[4] / s[0]);
    s[29] += weight;
    s[31] += weight * (s[12] / s[8]);
  }
  // Copied before the noise is added, because the second set counts matched noise in full and
  // leaves unmatched noise out. With one matched major peak and ten unmatched noise peaks, slot 30
  // is 16 / 26 and slot 35 is 1.
  s[33] = s[28];
  s[34] = s[29];
  s[36] = s[31];
  if (s[2] > 0) {
    s[28] += s[22] * s[6] / s[2];
    s[29] += s[22];
    s[31] += s[22] * s[14] / s[10];
    s[33] += s[26];
    s[34] += s[26];
    s[36] += s[26];
  }
  s[30] = s[29] > 0 ? s[28] / s[29] : 1;
  s[32] = s[29] > 0 ? s[31] / s[29] : 1;
  s[35] = s[34] > 0 ? s[33] / s[34] : 1;
  s[37] = s[34] > 0 ? s[36] / s[34] : 1;
  return c;
}

/// How much of a lead of `ratio` over the next pair is taken away.
double compression(double ratio) {
  // A lead of 3 shrinks to ln(9) / 4 + 1 = 1.55, so the factor is 0.52.
  return ratio >= 1.0001 ? (std::log((ratio - 1) * 4 + 1) * 0.25 + 1) / ratio : 1.0;
}

struct Spectra {
  const MsmsComparison& input;
  std::vector<double> bins;   ///< weighted query intensities
  std::vector<double> peaks;  ///< weighted library intensities
  std::vector<int> peak_of_bin;
  double top_raw_query = 0;
  double top_raw_library = 0;

  /// The larger of a pair's raw intensities, each against the strongest of its spectrum, and the
  /// smaller.
  std::pair<double, double> heights(const Pair& pair) const {
    const double a = input.library[static_cast<std::size_t>(pair.peak)] / top_raw_library;
    const double b = input.query[static_cast<std::size_t>(pair.bin)] / top_raw_query;
    return {std::max(a, b), std::min(a, b)};
  }
  double leeway(double f, const Pair& pair) const {
    // h runs from 0.75 for the weakest pairs to 1 for a pair with a base peak, which may not be
    // shifted at all. A height of 0.2 gives h = 0.8 and keeps f between 0.8 and 1.25.
    const double h = 1 - (1 - heights(pair).first) * 0.25;
    return f > 1 ? std::min(f, 1 / h) : std::max(f, h);
  }
};

/// A pair that stands out in one spectrum only is not damped below this.
double damping_floor(const Spectra& spectra, const Pair& pair) {
  const auto [higher, lower] = spectra.heights(pair);
  // A pair with heights 1 and 0.19 has a floor of 0.9 * 0.993 = 0.89; with both at 1 the floor is
  // 0.
  const double y = std::pow(3.45 * higher, 4);
  return std::sqrt(1 - lower) * y / (y + 1);
}

}  // namespace

// Needs a partner for each library peak, negative for none. No two peaks may share a bin, or its
// intensity would be summed twice.
MsmsScores score_msms(const MsmsComparison& input, std::set<std::string>* branches) {
  const std::size_t nq = input.query.size();
  const std::size_t nl = input.library.size();
  Spectra spectra{.input = input,
                  .bins = std::vector<double>(nq, 0.0),
                  .peaks = std::vector<double>(nl, 0.0),
                  .peak_of_bin = std::vector<int>(nq, -1)};
  TopThree<Pair> pairs;
  TopThree<int> weighted_query;
  TopThree<int> weighted_library;
  TopThree<int> raw_query;
  TopThree<int> raw_library;

  // Greedy matching takes the library peaks by falling intensity; each finds its own query peak.
  std::vector<std::size_t> order(nl);
  for (std::size_t i = 0; i < nl; ++i) order[i] = i;
  // Stable, so that equal peaks keep their order, which also decides ties among the top three.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return input.library[a] > input.library[b];
  });
  double sq = 0;
  double sl = 0;
  double d = 0;
  std::vector<bool> bin_matched(nq, false);
  std::vector<bool> peak_matched(nl, false);
  for (const std::size_t i : order) {
    const int bin = input.partners[i];
    if (bin < 0) continue;
    const auto b = static_cast<std::size_t>(bin);
    const double q = input.query[b];
    const double l = input.library[i];
    sq += q;
    sl += l;
    spectra.bins[b] = q;
    spectra.peaks[i] = l;
    const double p = std::sqrt(q * l);
    d += p;
    pairs.offer(p, {q, l, bin, static_cast<int>(i)});
    weighted_query.offer(q, bin);
    weighted_library.offer(l, static_cast<int>(i));
    raw_query.offer(q, bin);
    raw_library.offer(l, static_cast<int>(i));
    bin_matched[b] = peak_matched[i] = true;
    spectra.peak_of_bin[b] = static_cast<int>(i);
  }
  const double matched_pairs =
      static_cast<double>(std::count(bin_matched.begin(), bin_matched.end(), true));

  double unmatched_query = 0;
  for (std::size_t b = 0; b < nq; ++b) {
    if (bin_matched[b]) continue;
    const double q = input.query[b];
    unmatched_query += q;
    weighted_query.offer(q, static_cast<int>(b));
    raw_query.offer(q, static_cast<int>(b));
    spectra.bins[b] = q;
  }
  double unmatched_library = 0;
  for (std::size_t i = 0; i < nl; ++i) {
    if (peak_matched[i]) continue;
    const double l = input.library[i];
    spectra.peaks[i] = l;
    unmatched_library += l;
    weighted_library.offer(l, static_cast<int>(i));
    raw_library.offer(l, static_cast<int>(i));
  }
  // Has to wait for both passes, since the strongest peak may be an unmatched one.
  spectra.top_raw_query = raw_query.keys[0];
  spectra.top_raw_library = raw_library.keys[0];

  MsmsScores scores;
  const double total_query_before = sq + unmatched_query;
  const double total_library_before = sl + unmatched_library;
  // The reverse cosine leaves out the query's unmatched peaks, the partial one those of the
  // library.
  scores.reverse = std::min(cosine(d, sq, total_library_before), 99.95);
  scores.partial = std::min(cosine(d, total_query_before, sl), 99.95);

  // The query's noise: the unmatched bins far below its strongest.
  const double n = weighted_query.keys[0];
  const double normaliser = n > 0 ? n : 1;
  double noise_sum = 0;
  for (std::size_t b = 0; b < nq; ++b) {
    if (bin_matched[b]) continue;
    const double x = spectra.bins[b];
    // With a strongest bin of 1000, an unmatched bin of 1 adds 1 and one of 2.25 adds half of
    // itself. Three quarters of the sum are then taken off the query.
    noise_sum += noise_membership(x / normaliser) * x;
  }
  const double noise = 0.75 * noise_sum;
  scores.noise_corrected = cosine(d, sq + unmatched_query - noise, sl + unmatched_library);

  // Damping of the one or two pairs that lead the others.
  bool one_damped = false;
  bool two_damped = false;
  if (pairs.keys[1] != 0) {
    const double r1 = pairs.keys[0] / pairs.keys[1];
    double c1 = compression(r1);
    double c2 = 1;
    double r2 = 1;
    if (pairs.keys[2] > 0) {
      r2 = pairs.keys[1] / pairs.keys[2];
      c2 = compression(r2);
      // The first pair has to follow the second down to keep its compressed lead. Products of 27,
      // 9 and 3 become about 7.2, 4.6 and 3 before the floors apply.
      c1 = c1 * c2;
      const double floor1 = damping_floor(spectra, pairs.entries[0]);
      const double floor2 = damping_floor(spectra, pairs.entries[1]);
      if (floor1 > c1) reach(branches, "first pair held at its floor");
      if (floor2 > c2) reach(branches, "second pair held at its floor");
      c1 = std::max(c1, floor1);
      c2 = std::max(c2, floor2);
      two_damped = true;
      reach(branches, "two pairs damped");
    } else {
      one_damped = true;
      reach(branches, "one pair damped");
    }
    struct Damped {
      Pair pair;
      double c;
    };
    std::vector<Damped> damped = {{pairs.entries[0], c1}};
    if (two_damped) damped.push_back({pairs.entries[1], c2});
    for (std::size_t k = 0; k < damped.size(); ++k) {
      Damped& one = damped[k];
      const auto bin = static_cast<std::size_t>(one.pair.bin);
      const auto peak = static_cast<std::size_t>(one.pair.peak);
      spectra.peaks[peak] *= one.c;
      spectra.bins[bin] *= one.c;
      // Both intensities shrink by c, and so does the root of their product.
      d -= (1 - one.c) * pairs.keys[k];
      // The pair leaves the sums here and returns after its rebalancing, so that g below compares
      // the totals without the damped pairs.
      sq -= one.pair.q;
      sl -= one.pair.l;
      one.pair.q *= one.c;
      one.pair.l *= one.c;
    }
    const double g = (sl + unmatched_library) / (sq + unmatched_query - noise);
    for (const Damped& one : damped) {
      const double dd = 1 - one.c;
      const double v = std::sqrt((one.pair.q / one.pair.l) * g);
      const double a = 1 - dd * dd;
      double f = 1e32;
      if (v >= 1) {
        // With c = 0.5 and v = 2, a is 0.75 and f is 1 / (0.5 + 0.75) = 0.8. The query side is
        // multiplied by f and the library side divided by it, so d stays valid.
        f = 1 / ((1 - a) * v + a);
        reach(branches, "damped pair rebalanced down");
      } else if (v > 0) {
        f = (1 - a) / v + a;
        reach(branches, "damped pair rebalanced up");
      }
      const double held = spectra.leeway(f, one.pair);
      if (held != f) reach(branches, "damped pair's rebalancing held");
      f = held;
      sq += f * one.pair.q;
      sl += one.pair.l / f;
      spectra.peaks[static_cast<std::size_t>(one.pair.peak)] *= 1 / f;
      spectra.bins[static_cast<std::size_t>(one.pair.bin)] *= f;
    }
    const double lead = r1 * r2;
    double stiffness = 500;
    if (lead > 2) {
      const double u = std::pow(2 / lead, 8);
      // Runs from 500 at a lead of 2 down towards 10; a lead of 4 gives 13.8. The lower the
      // stiffness, the larger e and the stronger the evening of the other pairs.
      stiffness = (2 - u) * u * 490 + 10;
      reach(branches, "stiffness from the lead");
    }
    const double e = 1 / (stiffness * stiffness);
    for (std::size_t b = 0; b < nq; ++b) {
      const int peak = spectra.peak_of_bin[b];
      if (peak < 0) continue;
      const bool is_damped = std::any_of(damped.begin(), damped.end(), [&](const Damped& one) {
        return one.pair.bin == static_cast<int>(b);
      });
      if (is_damped) continue;
      const double q = spectra.bins[b];
      const double l = spectra.peaks[static_cast<std::size_t>(peak)];
      const double v = l / q;
      double f = v >= 1 ? 1 / (v * v * e + 1 - e) : e / (v * v) + 1 - e;
      reach(branches, v >= 1 ? "other pair evened down" : "other pair evened up");
      // With v = 10 and e = 0.01, f is 1 / 1.99 and its fourth root 0.84. The library side then
      // shrinks by it and the query side grows.
      f = std::pow(f, 0.25);
      const Pair pair{q, l, static_cast<int>(b), peak};
      const double held = spectra.leeway(f, pair);
      if (held != f) reach(branches, "other pair's evening held");
      f = held;
      sl += l * f - l;
      sq += q / f - q;
      spectra.bins[b] = q / f;
      spectra.peaks[static_cast<std::size_t>(peak)] *= f;
    }
  }

  const double total_query = sq + unmatched_query;
  const double total_library = sl + unmatched_library;
  // Measured against the strongest peak from before the damping, so a damped leader counts with
  // less than its full height.
  const Classes library_classes =
      classes_of(spectra.peaks, peak_matched, weighted_library.keys[0], matched_pairs);
  const Classes query_classes = classes_of(spectra.bins, bin_matched, n, matched_pairs);
  const auto& L = library_classes.slot;
  const auto& Q = query_classes.slot;
  double score = cosine(d, total_library, total_query);

  // The combined probability.
  const double b1 = L[30];
  double g = 0;
  if (b1 * L[53] > 0 && Q[53] * Q[30] > 0) {
    // The exponents come to 1/8 for the query and 7/8 for the library, so missing library peaks
    // weigh far more.
    g = std::pow(std::sqrt(Q[53] * Q[30]) * std::pow(b1 * L[53], 3.5), 0.25);
  }
  double p_cos = std::min(score / 100, 1.0);
  const double matched = std::min(L[27], Q[27]);
  // An agreeing precursor counts as one more matched peak.
  const double x = matched + (input.precursors_agree ? 1 : 0);
  double z = 0;
  // At least four matched peaks, and noise making up 30% or more of the unmatched ones. This also
  // holds when none is unmatched; z is then 0.
  if (Q[27] > 3.9 && Q[22] - Q[26] >= 0.3 * (Q[23] - Q[27])) {
    reach(branches, "noisy query");
    z = 0.75 * (Q[16] - Q[17]);
    p_cos = std::min(d / std::sqrt((total_query - z) * total_library), 1.0);
    g = b1 > 0 && Q[35] > 0 ? std::pow(std::pow(b1, 3.5) * std::pow(Q[35], 0.5), 0.25) : 0;
  }
  if (!one_damped && !two_damped && 0.9 < matched && matched < 1.1) {
    const Pair& best = pairs.entries[0];
    const double top_l = weighted_library.keys[0];
    const double second_l = weighted_library.keys[1];
    const double top_q = weighted_query.keys[0];
    const double second_q = weighted_query.keys[1];
    if (best.l >= 0.95 * top_l && best.q >= 0.95 * top_q) {
      reach(branches, "lone pair of base peaks");
      double l_cut = best.l;
      // With 100 over 50 in both spectra, the peaks are cut to 65 and the totals from 150 to 115,
      // so the cosine falls from 0.67 to 0.57.
      if (second_l > 0 && top_l > 1.3 * second_l) l_cut = std::min(l_cut, 1.3 * second_l);
      double q_cut = best.q;
      if (second_q > 0 && top_q > 1.3 * second_q) q_cut = std::min(q_cut, 1.3 * second_q);
      const double d_cut = std::sqrt(l_cut * q_cut) + d - pairs.keys[0];
      const double t_l = total_library - best.l + l_cut;
      const double t_q = total_query - best.q + q_cut - z;
      if (d_cut > 0 && t_l > 0 && t_q > 0 && d_cut / std::sqrt(t_l * t_q) <= 1) {
        reach(branches, "lone pair cut down");
        p_cos = d_cut / std::sqrt(t_l * t_q);
      }
    }
  }
  double t = 1;
  double confidence = 1;
  if (x < 1) {
    t = 0;
    confidence = 0.3;
    reach(branches, "no peaks to speak of");
  } else if (x < 6) {
    t = (x - 1) / 5;
    // Rises from 0.364 at one peak to about 1 at six, where it meets the last case.
    confidence = std::log(x) * 0.355 + 0.364;
    reach(branches, "a few peaks");
  } else {
    reach(branches, "many peaks");
  }
  double probability = 1;
  if (p_cos < 1) {
    // At t = 1 this is g * p_cos; at t = 0 it is the mean of g and its square, which lowers a g of
    // 0.5 to 0.375.
    const double p = ((1 - t) * g * g + (1 + t) * g) * 0.5 * p_cos;
    // With p_cos = 0.9, g = 0.5 and t = 1, p is 0.45 and the probability 0.45 / 0.55 = 0.82.
    probability = p > 0 ? p / (p + 1 - p_cos) : 0;
  } else {
    reach(branches, "perfect cosine");
  }
  scores.cosine = 100 * p_cos;
  scores.match = 100 * confidence * probability;
  return scores;
}

}  // namespace radida::reference
