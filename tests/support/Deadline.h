#pragma once
// How long a test waits for a state (a window shown, a dialog listing its
// folder, a child process ending) before it fails. Long, because the machine
// may be busy: with a build or a load generator on every core, a step that
// takes a millisecond on an idle machine may take seconds. A wait ends as soon
// as its state is there, so the length costs nothing when all goes well.
constexpr int DeadlineMs = 60000;
