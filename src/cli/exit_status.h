// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zoravin-cli's exit statuses, one meaning each for every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
