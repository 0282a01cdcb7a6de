# Thin wrapper over CMake. Each target installs what is missing, configures and builds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
# The sanitizer builds keep line tables only (-g1): their reports still name file and line, and
# they compile about a sixth faster than with full debug information (DEBUG_INFO=-g for a debugger).
DEBUG_INFO ?= -g1

.PHONY: deps build demo play test tsan tidy bench fuzz cards sounds clean

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=$(DEBUG_INFO) -DFAUNIX_SANITIZE=ON -DFAUNIX_BENCH=OFF \
	  -DFAUNIX_WERROR=ON

$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=$(DEBUG_INFO) -DFAUNIX_TSAN=ON -DFAUNIX_BENCH=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Plays the bundled demo scenario on the bundled content, drawn headless: the transcript lands in
# $(BUILD)/demo.txt, the video of the run (picture and sound, 1280x720) in $(BUILD)/demo.mp4, the
# snapshots in $(BUILD)/demo-data/snapshots. Then a journey on the card video "table" (the AR scene,
# the quiz and back, three times: assets/scenarios/journeys/quiz.scn) as a second video,
# $(BUILD)/journey.mp4, its transcript in $(BUILD)/journey.txt. Then the game screens in three languages
# (assets/scenarios/screens.scn, at 1280x720, no video): their snapshots in
# $(BUILD)/screens-data/snapshots, the transcript in $(BUILD)/screens.txt.
demo: build
	rm -rf $(BUILD)/demo-data $(BUILD)/screens-data
	./$(BUILD)/faunix demo --render --data $(BUILD)/demo-data --video $(BUILD)/demo.mp4 \
	  > $(BUILD)/demo.txt; status=$$?; cat $(BUILD)/demo.txt; exit $$status
	cmake --build $(BUILD) --target card_video
	rm -rf $(BUILD)/journey-data
	./$(BUILD)/faunix demo assets/scenarios/journeys/quiz.scn --camera $(BUILD)/card-video/table.avi --render \
	  --screen 1280x720 --data $(BUILD)/journey-data --video $(BUILD)/journey.mp4 > $(BUILD)/journey.txt \
	  || { cat $(BUILD)/journey.txt; exit 1; }
	./$(BUILD)/faunix run assets/scenarios/screens.scn --render --screen 1280x720 --data $(BUILD)/screens-data \
	  > $(BUILD)/screens.txt || { cat $(BUILD)/screens.txt; exit 1; }
	@echo 'demo transcript: $(BUILD)/demo.txt'
	@echo 'demo video: $(BUILD)/demo.mp4 (ffplay $(BUILD)/demo.mp4); journey: $(BUILD)/journey.mp4'
	@echo 'demo snapshots: $(BUILD)/demo-data/snapshots, $(BUILD)/screens-data/snapshots'

# The app in a window (needs a display): the first camera found, else the bundled card video
# (drawn into $(BUILD)/card-video the first time). Its data stays in $(BUILD)/play-data.
play: build
	cmake --build $(BUILD) --target card_video
	./$(BUILD)/faunix play --camera auto --data $(BUILD)/play-data

# The whole suite, built once with AddressSanitizer and UndefinedBehaviorSanitizer. One ctest
# entry per test suite; a single test: ./$(ASAN_BUILD)/faunix_tests --gtest_filter=SUITE.TEST
test: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests of the code that starts threads (camera devices, video files, the recogniser's worker,
# the MP4 writer, the gallery, analytics, faunix play), built with ThreadSanitizer in $(TSAN_BUILD).
tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target faunix_tests faunix
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy (checks in .clang-tidy) over every source of the build in $(BUILD); the render room's
# sources include the generated shader header, written first.
tidy: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target faunix_shaders
	run-clang-tidy -quiet -j $(JOBS) -p $(BUILD) '^$(CURDIR)/(src|tests|tools|bench|fuzz)/'

# Printable sheets of all 52 cards (A4, 300 dpi) in $(BUILD)/cards.
cards: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target cardgen
	./$(BUILD)/cardgen --sheets $(BUILD)/cards

# The animal calls and the card's chime, synthesised again into assets/Resources/sounds (tools/sounds),
# with a labelled spectrogram of each in $(BUILD)/sounds/sheet.png.
sounds: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target soundgen
	./$(BUILD)/soundgen assets/Resources/sounds --sheet $(BUILD)/sounds/sheet.png

bench: build
	./$(BUILD)/faunix_bench

# The long fuzz campaign: the fuzz targets as libFuzzer programs (clang, with the sanitizers), each
# run for FUZZ_SECONDS on its corpus (the suite runs a short smoke of each instead).
$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFAUNIX_SANITIZE=ON -DFAUNIX_FUZZ=ON -DFAUNIX_BENCH=OFF

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	./scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
