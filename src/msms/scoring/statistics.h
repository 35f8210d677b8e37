// The distributions behind the peptide E-value. The approximations are part of the scores: an exact
// library function in their place would change them.
#pragma once

namespace radida::msms {

/// The complementary error function, to 1.2e-7 of its value.
double erfc_approx(double x);

/// By Lanczos' series; 0 unless x is positive.
double log_gamma(double x);

/// The chance of at least `count` events; never below 1e-300.
double poisson_upper_tail(double mean, int count);

/// The chance that `count` of `total` ranks, drawn at random, sum to no more than `rank_sum`.
double rank_sum_probability(int rank_sum, int count, int total);

}  // namespace radida::msms
