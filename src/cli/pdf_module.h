// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/fortune.h"
#include "interpret/summary.h"

// Writes `fortune` as the printed reading in PDF through the zoravin-pdf
// module, loaded on first use from beside the executable (the build tree) or
// from the installed library folder. The texts and `summary` are written as
// they stand; a numbered fortune's pages name its number and the dictionaries'
// fingerprint.
// Says on standard error why, and returns false, when the module or the Qt
// libraries it needs cannot be loaded or the file cannot be written.
bool WritePdfExport(const std::filesystem::path& path, const Fortune& fortune,
                    uint64_t dictionaries, const FortuneSummary& summary = {});
