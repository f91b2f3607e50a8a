#!/usr/bin/env bash
# Runs the fuzz targets built in build/fuzz one after another, each for the seconds given
# (default 60), or only the targets named. Each keeps its corpus in build/fuzz/corpus,
# started from the sample content and the kept inputs that fit it, or, for the formats
# without sample files, from what make_fuzz_seeds writes into build/fuzz/seeds; an input
# that crashes, trips a sanitizer, allocates hugely or hangs is left in build/fuzz/ and
# stops that target.
#   bash fuzz/run.sh [seconds] [fuzz_name...]
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for target in build/fuzz/fuzz/fuzz_*; do [ -x "$target" ] && targets+=("$(basename "$target")"); done
fi

seeds() {
  case "$1" in
    fuzz_archive) echo data/packed/* tests/resource_man/fixtures/*.rpfe ;;
    fuzz_texts) echo tests/resource_man/fixtures/*.compiled data/lang_pack/*.resource ;;
    fuzz_xml) echo data/game_pack/*.xml tests/basic/fixtures/*.xml data/lang_pack/*.resource ;;
    fuzz_streams) echo tests/basic/fixtures/*.bin ;;
    fuzz_gscene) echo data/game_pack/models/*.gscene ;;
    fuzz_images) echo data/game_pack/models/*.png data/game_pack/effects/*.png tests/graphics/fixtures/images/*.jpg tests/graphics/fixtures/fuzz/*.bmp tests/graphics/fixtures/fuzz/*.tga ;;
    fuzz_wav) echo data/audio_pack/*.wav ;;
    fuzz_ogg) echo data/audio_pack/*.ogg ;;
    fuzz_lua) echo data/scripts/*.lua ;;
    fuzz_scene_compiled) echo tests/game_scene/fixtures/*.bin ;;
    fuzz_scene_xml) echo data/game_pack/scenes/*.resource tests/game_scene/fixtures/*.resource ;;
    fuzz_particles) echo data/game_pack/effects/*.ee tests/graphics/fixtures/fuzz/*.ee ;;
    fuzz_pvr) echo tests/graphics/fixtures/fuzz/*.pvr ;;
    fuzz_fonts) echo data/game_pack/fonts/*.font tests/graphics/fixtures/fuzz/*.font ;;
    fuzz_cursors) echo data/game_pack/cursors/* tests/platform/fixtures/fuzz/* ;;
    fuzz_movie) echo data/game_pack/movies/*.ogv tests/video/fixtures/fuzz/*.ogv ;;
    fuzz_subtitles) echo data/game_pack/movies/*_subtitle.xml tests/game_scene/fixtures/fuzz/*.subtitle.xml ;;
    fuzz_config) echo data/game_pack/config.xml tests/basic/fixtures/config_example.xml tests/game_scene/fixtures/fuzz/*.config.xml ;;
    fuzz_profile_index) echo tests/game_scene/fixtures/fuzz/*.info ;;
    fuzz_slots) echo build/fuzz/seeds/fuzz_slots/* tests/game/fixtures/fuzz/*.slot ;;
    fuzz_geffect) echo build/fuzz/seeds/fuzz_geffect/* ;;
    fuzz_property_text) echo build/fuzz/seeds/fuzz_property_text/* ;;
    fuzz_game_tables) echo data/game_pack_guide/guide.xml data/game_pack/dialogues.xml tests/game/fixtures/fuzz/*.tables.xml ;;
  esac
}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
build/fuzz/fuzz/make_fuzz_seeds build/fuzz/seeds data || exit 1
failed=()
for name in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  for seed in $(seeds "$name"); do [ -f "$seed" ] && cp -n "$seed" "$corpus/"; done
  echo "== $name (${seconds} s)"
  build/fuzz/fuzz/"$name" "$corpus" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=512 \
    -artifact_prefix=build/fuzz/"$name"- -print_final_stats=1 || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Targets that found a fault: ${failed[*]} (inputs in build/fuzz/)" >&2
  exit 1
fi
