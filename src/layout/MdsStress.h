#pragma once

struct MdsDb;

// Stress terms of one bond: hd its given distance, ld its length in the layout, pairSum
// the sum of all given pair distances and layoutSum the sum of all bond lengths. A term
// whose divisor is at most 1e-8 in absolute value is 0.
using MdsStressTermFn = double (*)(double hd, double ld, double pairSum, double layoutSum);
extern MdsStressTermFn stress_term_fn;

// Sets stress_term_fn from the record's stress function code (3 Sammon, 4 J_ee, 5 J_ff,
// 6 J_ef, any other relative), then the matching whole-layout measure.
void select_stress_function(MdsDb* db);

double stress_term_relative(double hd, double ld, double pairSum, double layoutSum);
double stress_term_sammon(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jee(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jff(double hd, double ld, double pairSum, double layoutSum);
double stress_term_jef(double hd, double ld, double pairSum, double layoutSum);
