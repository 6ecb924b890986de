/*
 * Holds the program's single SolutionParams record, which lives for the whole run.
 */
#include "app/solution_params.h"

SolutionParamsRecord SolutionParams;
