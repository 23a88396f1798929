// The entry of the zoravin-journal module (see module.h).
#include "journal/journal.h"
#include "journal/module.h"

__attribute__((visibility("default"))) journal::Store* zoravin_journal_new_v1() {
    return new journal::Journal();
}
