#include <benchmark/benchmark.h>

#include "platform/engine/Resources.h"

int main(int argc, char** argv) {
    // Every scene a benchmark builds reads the shipped content, the store's catalogue among it.
    Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
