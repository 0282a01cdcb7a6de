// A short, repeatable run of one fuzz target without libFuzzer (the suite's smoke run): every seed
// as it is, then seeded mutations of the seeds (bit flips, byte changes, inserted and removed
// stretches, splices of two seeds, cut-off ends).
//
//   TARGET_smoke [--runs N] [--max-len BYTES] [--seed S] SEED_FILE_OR_FOLDER...
//
// Seeds longer than --max-len are cut to it. Exit 0 when every input ran; a fault ends the run
// through the sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/io/Files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be read is passed over without a message; if that leaves no seeds at all,
// main stops with exit code 2.
void addSeed(const fs::path& file, std::size_t maxLength, std::vector<Bytes>& seeds) {
    std::optional<Bytes> bytes = engine::files::readAll(file);
    if (!bytes) return;
    if (bytes->size() > maxLength) bytes->resize(maxLength);
    seeds.push_back(std::move(*bytes));
}

// Makes one new input by stacking edits on a copy of a random seed. The seeds list must not be
// empty, which main checks first. All choices come from the generator's raw output, so the same
// seed number gives the same inputs as long as the seeds are also in the same order.
Bytes mutate(const std::vector<Bytes>& seeds, std::mt19937_64& random, std::size_t maxLength) {
    // Returns 0 for an empty range, which avoids a division by zero; otherwise a value from 0 to n
    // - 1.
    auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % n); };
    Bytes input = seeds[pick(seeds.size())];
    static const std::vector<std::string> tokens = {"0",    "-1", "4294967296", "999999999999", "[",    "{",
                                                    "\"",   "\\", "\n",         "\xff\xd8\xff", "RIFF", "\x89PNG",
                                                    "null", "@",  "//"};
    // One to four edits, each working on the result of the one before.
    const int steps = 1 + static_cast<int>(pick(4));
    for (int step = 0; step < steps; ++step) {
        // Drawn anew for each step because the length changes. It may equal the length, so
        // insertions can also append.
        const std::size_t at = pick(input.size() + 1);
        switch (pick(7)) {
            case 0:
                // Flips exactly one of the byte's eight bits; an empty input is left as it is.
                if (!input.empty()) input[pick(input.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:
                if (!input.empty()) input[pick(input.size())] = static_cast<std::uint8_t>(random());
                break;
            case 2: input.insert(input.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random())); break;
            case 3: {
                // Removes up to 64 bytes but never past the end: with 10 bytes and at = 7, at most
                // 3 go, and at the very end none do.
                const std::size_t length = std::min(input.size() - std::min(at, input.size()), pick(64) + 1);
                input.erase(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + length));
                break;
            }
            case 4: {
                const std::string& token = tokens[pick(tokens.size())];
                input.insert(input.begin() + static_cast<long>(at), token.begin(), token.end());
                break;
            }
            case 5: {
                const Bytes& other = seeds[pick(seeds.size())];
                const std::size_t from = pick(other.size() + 1);
                // Keeps the first part of this input and adds the tail of another seed, possibly
                // the same one: 4 bytes kept plus a 20-byte seed from 15 gives 9 bytes.
                input.resize(at);
                input.insert(input.end(), other.begin() + static_cast<long>(from), other.end());
                break;
            }
            case 6: input.resize(at); break;
        }
    }
    // Insertions and splices can grow the input past the limit, so it is cut once, after the last
    // edit.
    if (input.size() > maxLength) input.resize(maxLength);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 3000;
    std::size_t maxLength = 4096;
    std::uint64_t seed = 1;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options act in the order they are read: a seed named before --max-len is cut to the
        // limit in force at that point, 4096 by default.
        if ((arg == "--runs" || arg == "--max-len" || arg == "--seed") && i + 1 < argc) {
            const unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
            if (arg == "--runs") runs = static_cast<long>(value);
            if (arg == "--max-len") maxLength = static_cast<std::size_t>(value);
            if (arg == "--seed") seed = value;
            continue;
        }
        std::error_code ec;
        // A path that does not exist is not a directory either, so it goes to addSeed and is
        // passed over there.
        if (fs::is_directory(arg, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file()) addSeed(entry.path(), maxLength, seeds);
        } else {
            addSeed(arg, maxLength, seeds);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds: give seed files or folders\n");
        return 2;
    }
    // The unchanged seeds run first, so a fault in one of them shows before any mutation; --runs 0
    // runs only these.
    for (const Bytes& input : seeds) LLVMFuzzerTestOneInput(input.data(), input.size());
    std::mt19937_64 random(seed);
    for (long run = 0; run < runs; ++run) {
        const Bytes input = mutate(seeds, random, maxLength);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %ld mutated inputs ran\n", seeds.size(), runs);
    return 0;
}
