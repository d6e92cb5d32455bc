#include "layout/MdsStress.h"

#include "layout/MdsDb.h"
#include "layout/MdsMeasures.h"

#include <cmath>

MdsStressTermFn stress_term_fn = stress_term_relative;

namespace {

bool small(double x) {
    return std::fabs(x) <= 1e-8;
}

} // namespace

void select_stress_function(MdsDb* db) {
    if (!db) {
        return;
    }
    switch (db->stress_function) {
    case 3:
        stress_term_fn = stress_term_sammon;
        break;
    case 4:
        stress_term_fn = stress_term_jee;
        break;
    case 5:
        stress_term_fn = stress_term_jff;
        break;
    case 6:
        stress_term_fn = stress_term_jef;
        break;
    default:
        stress_term_fn = stress_term_relative;
    }
    select_layout_stress(db->stress_function);
}

double stress_term_relative(double hd, double ld, double, double) {
    return small(ld) ? 0.0 : (ld - hd) / ld;
}

// The Sammon term and J_ef weigh the squared error alike.
double stress_term_sammon(double hd, double ld, double pairSum, double layoutSum) {
    return stress_term_jef(hd, ld, pairSum, layoutSum);
}

double stress_term_jee(double hd, double ld, double pairSum, double) {
    return small(pairSum) ? 0.0 : (ld - hd) * (ld - hd) / (pairSum * pairSum);
}

double stress_term_jff(double hd, double ld, double, double) {
    if (small(hd)) {
        return 0.0;
    }
    double relative = (ld - hd) / hd;
    return relative * relative;
}

double stress_term_jef(double hd, double ld, double pairSum, double) {
    double divisor = hd * pairSum;
    return small(divisor) ? 0.0 : (ld - hd) * (ld - hd) / divisor;
}
