# Sourced by the build scripts: compile through ccache. Its cache stays in ccache's default place
# in the user's cache folder (~/.cache/ccache), and paths below the repository are hashed relative
# to it, so a clone in another folder hits what an earlier build stored.
# Sets compiler_cache_options for the cmake configure step.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo_root}
# The compile folder would otherwise be part of every key of a build with debug information; the
# objects' debug information then names the folder of the build that stored them.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# The test programs share a precompiled header; ccache caches their files only with these.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
compiler_cache_options=()
if command -v ccache >/dev/null; then
    compiler_cache_options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
