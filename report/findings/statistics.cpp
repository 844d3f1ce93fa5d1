#include "report/findings/statistics.h"

#include <algorithm>
#include <cmath>
#include <map>

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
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

double MannKendallP(const std::vector<double>& values)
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
    const double z = (static_cast<double>(s) - (s > 0 ? 1 : -1)) / std::sqrt(variance);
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
