// Sine and cosine for the Sun's series, here rather than from the C
// library: linking libm would add a shared library to every start of rovi,
// some 20,000 instructions, for a few functions that take a page of code.
// Accurate to a unit or two in the last place for |x| up to 1e6 radians;
// the series reach some 2e4.
#pragma once

#include <cstdint>

struct SinCos {
    double sin;
    double cos;
};

namespace trig_detail {

// pi/2 in three parts, the first two of 33 bits, so that k * part is exact
// for every k below 2^20 (Cody and Waite's reduction).
inline constexpr double half_pi_1 = 1.57079632673412561417e+00;
inline constexpr double half_pi_2 = 6.07710050630396597660e-11;
inline constexpr double half_pi_3 = 2.02226624879595063154e-21;
inline constexpr double two_over_pi = 6.36619772367581382433e-01;

// The minimax polynomials of fdlibm's kernels on [-pi/4, pi/4].
constexpr double sin_kernel(double x)
{
    const double z = x * x;
    return x + x * z *
                   (-1.66666666666666324348e-01 +
                    z * (8.33333333332248946124e-03 +
                         z * (-1.98412698298579493134e-04 +
                              z * (2.75573137070700676789e-06 +
                                   z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
}

constexpr double cos_kernel(double x)
{
    const double z = x * x;
    return 1.0 - 0.5 * z +
           z * z *
               (4.16666666666666019037e-02 +
                z * (-1.38888888888741095749e-03 +
                     z * (2.48015872894767294178e-05 +
                          z * (-2.75573143513906633035e-07 +
                               z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
}

// x less the nearest multiple k of pi/2, and k.
struct Reduced {
    double r;
    int64_t k;
};

constexpr Reduced reduce(double x)
{
    const double q = x * two_over_pi;
    const int64_t k = q >= 0 ? static_cast<int64_t>(q + 0.5) : -static_cast<int64_t>(0.5 - q);
    const double kd = static_cast<double>(k);
    return {((x - kd * half_pi_1) - kd * half_pi_2) - kd * half_pi_3, k};
}

}  // namespace trig_detail

constexpr SinCos sin_cos(double x)
{
    using namespace trig_detail;
    const Reduced a = reduce(x);
    const double s = sin_kernel(a.r);
    const double c = cos_kernel(a.r);
    switch (a.k & 3) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

constexpr double cosine(double x)
{
    using namespace trig_detail;
    const Reduced a = reduce(x);
    switch (a.k & 3) {
    case 0:
        return cos_kernel(a.r);
    case 1:
        return -sin_kernel(a.r);
    case 2:
        return -cos_kernel(a.r);
    default:
        return sin_kernel(a.r);
    }
}

constexpr double sine(double x)
{
    using namespace trig_detail;
    const Reduced a = reduce(x);
    switch (a.k & 3) {
    case 0:
        return sin_kernel(a.r);
    case 1:
        return cos_kernel(a.r);
    case 2:
        return -sin_kernel(a.r);
    default:
        return -cos_kernel(a.r);
    }
}
