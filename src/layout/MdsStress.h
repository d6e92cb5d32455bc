#pragma once

struct MdsDb;

// Stress terms of one bond: hd its given distance, ld its length in the layout, pairSum
// the sum of all given pair distances and layoutSum the sum of all bond lengths. A term
// is the bond's weight in its code's stress times its relative error (ld - hd) / ld, so
// that the step, which moves a point along the sum of its bonds each times its term,
// goes downhill on that stress: the weight is 1 for the relative term and J_ee (whose
// stress is the sum of (ld - hd)^2 over a constant), 1 / hd for Sammon and J_ef (the
// sum of (ld - hd)^2 / hd over the sum of hd) and 1 / hd^2 for J_ff (the sum of
// ((ld - hd) / hd)^2). The constant divisors of a stress do not change the downhill
// direction; the step divides each point's terms by the mean weight of its bonds
// instead, so that a point moves by the weighted mean of its bonds' corrections, as it
// does by their plain mean under the relative term. A term whose
// divisor (ld, or hd for a weight) is at most 1e-8 in absolute value is 0.
using MdsStressTermFn = double (*)(double hd, double ld, double pairSum, double layoutSum);
extern MdsStressTermFn stress_term_fn;
// The weight of a bond of given distance hd in the selected stress; 0 where its term is.
using MdsBondWeightFn = double (*)(double hd);
extern MdsBondWeightFn bond_weight_fn;

// Sets stress_term_fn and bond_weight_fn from the record's stress function code
// (3 Sammon, 4 J_ee, 5 J_ff, 6 J_ef, any other relative), then the matching
// whole-layout measure.
void select_stress_function(MdsDb* db);

double bond_weight_one(double hd);
double bond_weight_inverse(double hd);
double bond_weight_inverse_square(double hd);

double stress_term_relative(double hd, double ld, double pairSum, double layoutSum);
double stress_term_sammon(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jee(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jff(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jef(double hd, double ld, double pairSum, double layoutSum);
