#!/bin/sh
# Rewrites fuzz/corpus/<target>/ with the seeds the engine's and the framework's writers make
# (fuzz/seeds/make_seeds.cpp), after building them in build-fuzz/.
set -e
cd "$(dirname "$0")/.."
make fuzz JOBS="${JOBS:-4}" >/dev/null
rm -rf fuzz/corpus
build-fuzz/fuzz/make_seeds fuzz/corpus
find fuzz/corpus -type f | wc -l | xargs printf '%s seeds in fuzz/corpus\n'
