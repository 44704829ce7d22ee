# The two commands a newcomer needs: `make run` and `make test`.
SHELL := /bin/bash
BUILD_DIR ?= build

.PHONY: all deps ui build run dev test test-cpp test-ui test-e2e bench clean

all: build

deps:
	./scripts/install-deps.sh

ui: deps
	cd ui && npm run build

build: ui
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR)

run: build
	./scripts/run.sh

# Development: Vite on http://localhost:1420 with the host pointed at it.
dev: build
	./scripts/dev.sh

test: build
	./scripts/test.sh

test-cpp: build
	./scripts/test.sh cpp

test-ui: deps
	./scripts/test.sh ui

test-e2e: build
	./scripts/test.sh e2e

bench: build
	./scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) ui/dist
