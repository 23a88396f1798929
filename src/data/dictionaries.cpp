#include "data/dictionaries.h"

// Defined together in one unit so that they are built in this order and
// destroyed in the reverse order.
const TCardValues CardValues("Values.dat");
const TPersons Persons("Persons.dat");
const TCardNames CardNames("Names.dat");
