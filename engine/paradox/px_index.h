// The .px primary index of a keyed table, which other tools need: level-1 entries hold the first
// key, block number and record count of each data block in chain order; higher levels summarise
// the level below until one block remains. This layer never reads keys through it (the .db chain
// is the truth); it writes it after every change and checks it against the chain on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/paradox/px_chain.h"
#include "engine/paradox/px_header.h"

namespace engine::paradox {

// The whole .px file for a table header and its chain.
std::vector<std::uint8_t> PxBuildIndex(const TPxHeader& Table, const TPxChain& Chain);
// Problems found comparing a .px file's bytes with the chain; empty when it matches.
std::vector<std::string> PxCheckIndex(const std::vector<std::uint8_t>& File, const TPxHeader& Table,
                                      const TPxChain& Chain);

} // namespace engine::paradox
