#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The gnuplot script that draws a folder's results, for the strategies of
// these labels: balance.png and rate.png (log scales of balance or rate and of game hours, each
// strategy a line, its purchases dots on it, its first flavour levels, power
// items and tap tools larger marks) and unlock.png (hours to each flavour's
// first level), over a run of spanHours. It reads LABEL.csv, LABEL-purchases.csv and unlock.csv of the folder.
void writePlotScript(const std::vector<std::string>& labels, double spanHours, std::ostream& out);

// Runs gnuplot on the script in folder, which it draws in; the reason when it failed, empty when it drew.
std::string drawPlots(const std::filesystem::path& folder, const std::string& scriptName);
