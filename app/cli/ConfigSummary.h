#pragma once
// The numbers `telmara-cli info` prints about a configuration.

#include <QString>

namespace telmara {

class Configuration;

struct ConfigSummary {
    QString model;
    int channels = 0;
    int devices = 0;   // Modbus and SNMP
    int values = 0;    // device values, Modbus and SNMP; built-in system values not counted
    int commands = 0;  // device commands, Modbus and SNMP
    int variables = 0;
    int tasks = 0;
    int subscribers = 0;
    int groups = 0;  // user groups; the two built-in groups are in every configuration
};

ConfigSummary summarize(const Configuration& config);

}  // namespace telmara
