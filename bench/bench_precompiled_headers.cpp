// Compiles the benchmarks' shared precompiled header.
