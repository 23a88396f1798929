#pragma once

#include "data/card_names.h"
#include "data/card_values.h"
#include "data/persons.h"

// The three dictionaries, read from the working directory before main() runs,
// in this order, and never changed afterwards.
extern const TCardValues CardValues;  // Values.dat
extern const TPersons Persons;        // Persons.dat
extern const TCardNames CardNames;    // Names.dat
