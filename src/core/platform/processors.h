#pragma once
// How many processors this program may run on at once.

namespace velomar {

// The processors the system lets this process use (its affinity), at least 1.
int UsableProcessors();

// The threads a large piece of work (cutting and reading a long log) is
// spread over: one a usable processor, at most kMostWorkThreads.
inline constexpr int kMostWorkThreads = 16;
int WorkThreads();

}  // namespace velomar
