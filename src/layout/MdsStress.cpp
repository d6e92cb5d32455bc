/*
 * Chooses, by the record's stress function code, the functions the layout uses for a bond's stress
 * term and weight. The two are held in globals that start as the relative term with weight one.
 * Codes 3 to 6 pick the Sammon and j_ variants, and every other code falls back to the default
 * pair.
 */
#include "layout/MdsStress.h"

#include "layout/MdsDb.h"
#include "layout/MdsMeasures.h"

#include <cmath>

MdsStressTermFn stress_term_fn = stress_term_relative;
MdsBondWeightFn bond_weight_fn = bond_weight_one;

namespace {

// The same 1e-8 threshold as kSmall: a divisor this small gives 0 instead of a huge quotient.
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
        bond_weight_fn = bond_weight_inverse;
        break;
    case 4:
        stress_term_fn = stress_term_jee;
        bond_weight_fn = bond_weight_one;
        break;
    case 5:
        stress_term_fn = stress_term_jff;
        bond_weight_fn = bond_weight_inverse_square;
        break;
    case 6:
        stress_term_fn = stress_term_jef;
        bond_weight_fn = bond_weight_inverse;
        break;
    default:
        stress_term_fn = stress_term_relative;
        bond_weight_fn = bond_weight_one;
    }
    // The layout's own stress choice gets the same code, on the default path as well.
    select_layout_stress(db->stress_function);
}

double bond_weight_one(double) {
    return 1.0;
}

double bond_weight_inverse(double hd) {
    return small(hd) ? 0.0 : 1.0 / hd;
}

double bond_weight_inverse_square(double hd) {
    return small(hd) ? 0.0 : 1.0 / (hd * hd);
}

// Example: hd 2 and ld 4 give 0.5. A layout distance near 0 gives 0.
double stress_term_relative(double hd, double ld, double, double) {
    return small(ld) ? 0.0 : (ld - hd) / ld;
}

double stress_term_sammon(double hd, double ld, double, double) {
    return bond_weight_inverse(hd) * stress_term_relative(hd, ld, 0.0, 0.0);
}

double stress_term_jee(double hd, double ld, double, double) {
    return stress_term_relative(hd, ld, 0.0, 0.0);
}

double stress_term_jff(double hd, double ld, double, double) {
    return bond_weight_inverse_square(hd) * stress_term_relative(hd, ld, 0.0, 0.0);
}

double stress_term_jef(double hd, double ld, double, double) {
    return stress_term_sammon(hd, ld, 0.0, 0.0);
}
