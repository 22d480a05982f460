// SPDX-License-Identifier: MIT
// Runs a fuzz target once on every file of its corpus, without libFuzzer, so
// that the default build replays the seeds and the crashes found so far.
//   replay CORPUS_DIRECTORY...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

struct Input {
  std::string name;
  std::string bytes;
};

// Every regular file of the directories, read before the target may change
// its working directory, in name order so that a failure repeats exactly.
std::vector<Input> readCorpus(int argc, char** argv) {
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      inputs.push_back({entry.path().string(), std::string(std::istreambuf_iterator<char>(file),
                                                           std::istreambuf_iterator<char>())});
    }
  }
  std::sort(inputs.begin(), inputs.end(),
            [](const Input& a, const Input& b) { return a.name < b.name; });
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Input> inputs = readCorpus(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "no corpus files to replay\n");
    return 1;
  }
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  for (const Input& input : inputs) {
    // A broken rule aborts inside the target; the name says which input did it.
    std::fprintf(stderr, "%s\n", input.name.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                           input.bytes.size());
  }
  std::printf("%zu corpus files replayed\n", inputs.size());
  return 0;
}
