// Writes the benchmarks' record of 10,000 games to the file given: the start-up benchmark starts
// Zorvel beside a player's years of games, which a start must not pay for.
//   zorvel_bench_record <file>
#include "BenchRecord.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvel_bench_record <file>\n");
        return 2;
    }
    zorvel::bench::filledRecord(argv[1]);
    return 0;
}
