#include "data/dictionaries.h"

TDictionaries TDictionaries::ReadFrom(const std::filesystem::path& folder) {
    TDictionaries dictionaries;
    dictionaries.values = TCardValues((folder / "Values.dat").string());
    dictionaries.persons = TPersons((folder / "Persons.dat").string());
    dictionaries.names = TCardNames((folder / "Names.dat").string());
    return dictionaries;
}
