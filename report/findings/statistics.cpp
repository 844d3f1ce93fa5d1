#include "report/findings/statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>

double Median(std::vector<double> values)
{
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    if (values.size() % 2)
        return values[middle];
    const double upper = values[middle];
    return (*std::max_element(values.begin(), values.begin() + middle) + upper) / 2;
}

double SignTestP(int64_t wins, int64_t losses)
{
    const int64_t n = wins + losses, k = std::min(wins, losses);
    if (n == 0)
        return 1;
    double tail = 0;
    for (int64_t i = 0; i <= k; ++i)
        tail += std::exp(std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(i) + 1) -
                         std::lgamma(static_cast<double>(n - i) + 1) - static_cast<double>(n) * std::log(2.0));
    return std::min(1.0, 2 * tail);
}

double MannKendallP(const std::vector<double>& values, double varianceFactor)
{
    const size_t n = values.size();
    if (n < 3)
        return 1;
    int64_t s = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            s += (values[j] > values[i]) - (values[j] < values[i]);
    // The variance, less what ties take from it.
    std::map<double, int64_t> ties;
    for (double v : values)
        ++ties[v];
    const double nn = static_cast<double>(n);
    double variance = nn * (nn - 1) * (2 * nn + 5);
    for (const auto& [value, t] : ties)
        variance -= static_cast<double>(t * (t - 1) * (2 * t + 5));
    variance /= 18;
    if (s == 0 || variance <= 0)
        return 1;
    const double z = (static_cast<double>(s) - (s > 0 ? 1 : -1)) / std::sqrt(variance * varianceFactor);
    return std::erfc(std::fabs(z) / std::sqrt(2.0));
}

double TheilSenSlope(const std::vector<double>& at, const std::vector<double>& values)
{
    std::vector<double> slopes;
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (at[j] != at[i])
                slopes.push_back((values[j] - values[i]) / (at[j] - at[i]));
    return slopes.empty() ? 0 : Median(slopes);
}

namespace {

// The continued fraction of the regularized incomplete beta function (Lentz's method).
double BetaFraction(double a, double b, double x)
{
    constexpr double kTiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        for (const double term : {m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)),
                                  -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))}) {
            d = 1 + term * d;
            d = 1 / (std::fabs(d) < kTiny ? kTiny : d);
            c = 1 + term / c;
            c = std::fabs(c) < kTiny ? kTiny : c;
            h *= d * c;
            if (std::fabs(d * c - 1) < 1e-15 && term < 0)
                return h;
        }
    }
    return h;
}

// I_x(a, b).
double RegularizedBeta(double a, double b, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    return x < (a + 1) / (a + b + 2) ? front * BetaFraction(a, b, x) / a : 1 - front * BetaFraction(b, a, 1 - x) / b;
}

} // namespace

double StudentTwoSidedP(double t, double df)
{
    if (!std::isfinite(t))
        return std::isnan(t) ? 1 : 0;
    return RegularizedBeta(df / 2, 0.5, df / (df + t * t));
}

double StudentQuantile(double p, double df)
{
    // The p falls as t grows: halve the span that holds it until it is a point.
    double low = 0, high = 1;
    while (StudentTwoSidedP(high, df) > p && high < 1e12)
        high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2;
        (StudentTwoSidedP(middle, df) > p ? low : high) = middle;
    }
    return high;
}

double RoundingSd(double a, double b)
{
    // A whole ms is off by up to half of one, evenly: a spread of 1 / sqrt(12) ms, of log(ms + 1) that over ms + 1.
    return std::sqrt((1 / ((a + 1) * (a + 1)) + 1 / ((b + 1) * (b + 1))) / 12);
}

double TTestP(const std::vector<double>& values, double floorSd)
{
    const size_t n = values.size();
    if (n < 2)
        return 1;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    const double sd = std::max(floorSd, std::sqrt(squares / static_cast<double>(n - 1)));
    if (sd == 0)
        return mean == 0 ? 1 : 0;
    return StudentTwoSidedP(mean / (sd / std::sqrt(static_cast<double>(n))), static_cast<double>(n - 1));
}

namespace {

// The lag-one autocorrelation of values not all the same, of the pairs within runs; 0 where none vary.
bool LagOne(const std::vector<double>& values, const std::vector<bool>& startsRun, double& r)
{
    const size_t n = values.size();
    // Values all the same carry no dependence to measure (their mean's rounding would make one up).
    if (n < 3 || std::adjacent_find(values.begin(), values.end(), std::not_equal_to<double>()) == values.end())
        return false;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
    double squares = 0, lagged = 0;
    for (size_t i = 0; i < n; ++i) {
        squares += (values[i] - mean) * (values[i] - mean);
        if (i > 0 && !startsRun[i])
            lagged += (values[i] - mean) * (values[i - 1] - mean);
    }
    if (squares == 0)
        return false;
    r = lagged / squares;
    return true;
}

} // namespace

double EffectiveCount(const std::vector<double>& values, const std::vector<bool>& startsRun, double errors)
{
    const double nn = static_cast<double>(values.size());
    double r = 0;
    if (!LagOne(values, startsRun, r))
        return nn;
    const double upper = UpperAutocorrelation(r, nn, errors);
    return nn * (1 - upper) / (1 + upper);
}

double EffectiveDays(double n, const std::vector<double>& hourly, const std::vector<bool>& startsRun, double errors,
                     int hoursPerDay)
{
    double r = 0;
    if (n < 2 || !LagOne(hourly, startsRun, r))
        return n;
    const double phi = UpperAutocorrelation(r, static_cast<double>(hourly.size()), errors);
    if (phi <= 0)
        return n;
    // Of an AR(1) of phi, the variance of a day's sum of L hours, and its covariance with the next
    // day's; days k apart share phi^(L (k - 1)) of that.
    const double L = hoursPerDay, carried = std::pow(phi, L);
    const double variance = L * (1 + phi) / (1 - phi) - 2 * phi * (1 - carried) / ((1 - phi) * (1 - phi));
    const double nextDay = phi * (1 - carried) * (1 - carried) / ((1 - phi) * (1 - phi));
    // The variance of the days' mean, in units of what independent days would give.
    double inflation = 1, shared = nextDay / variance;
    for (double k = 1; k < n && shared > 1e-12; ++k, shared *= carried)
        inflation += 2 * (1 - k / n) * shared;
    return n / inflation;
}

double UpperAutocorrelation(double r, double n, double errors)
{
    // A short series' autocorrelation falls short of the true one by about (1 + 4r) / n, and
    // scatters about it by sqrt((1 - r^2) / n).
    return std::clamp(r + (1 + 4 * r) / n + errors * std::sqrt(std::max(0.0, 1 - r * r) / n), 0.0, 0.98);
}

std::vector<bool> HolmHolds(const std::vector<double>& ps, double alpha)
{
    std::vector<size_t> order(ps.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ps[a] < ps[b]; });
    std::vector<bool> holds(ps.size(), false);
    for (size_t k = 0; k < order.size(); ++k) {
        if (ps[order[k]] >= alpha / static_cast<double>(order.size() - k))
            break;
        holds[order[k]] = true;
    }
    return holds;
}
