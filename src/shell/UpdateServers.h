#pragma once
#include <random>
#include <string>
#include <vector>

namespace korvane {

// The update servers of "RUDozure.ini": sections "UpdateServer0", "UpdateServer1", ... read in
// number order up to the first missing number, each with "IP" (default `defaultHost`), "Port"
// (default "80") and "Path" (default "/Korvane/stable/latest/update"), giving
// "http://" + IP + ":" + Port + Path. No section (or no file): the one default URL; with an empty
// `defaultHost` that is no URL, and the list is empty.
std::vector<std::string> ReadUpdateServers(const std::string& iniFile, const std::string& defaultHost);

// Exchanges the first entry with one drawn from all but the last, once per entry: the last
// server of the file is always asked last, and one or two servers keep the file's order.
void ShuffleUpdateServers(std::vector<std::string>& servers, std::mt19937& random);

} // namespace korvane
