#pragma once
// A realistic configuration of any size: plant devices with measured values, commands,
// variables, tasks, subscribers and groups. Used for the demonstration file, screenshots
// and load tests.

namespace telmara {

class Configuration;

struct SampleSize {
    int devices = 12;
    int valuesPerDevice = 24;
    int commandsPerDevice = 4;
    int variables = 20;
};

// Fills a new configuration with the sample.
void buildSampleConfiguration(Configuration& config, const SampleSize& size = {});

}  // namespace telmara
