/*
 * Parses the options and bakes, unless parsing already gave an exit code.
 */
#include "bake.h"
#include "bake_options.h"

int main(int argc, char** argv) {
    BakeOptions options;
    const int parsed = ParseBakeOptions(argc, argv, options);
    if (parsed >= 0) return parsed;
    return RunBake(options);
}
