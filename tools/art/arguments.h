// What one run of gauge-art makes: one module bitmap from one SVG.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/dib.h"

struct PictureJob {
  std::string label;     // names the picture in every message
  std::string svg_path;  // SVG source, or a template with @KEY@ placeholders
  std::vector<std::pair<std::string, std::string>> substitutions;
  std::vector<std::string> fonts;  // the only font files text may use
  dib::PictureRules rules;
  std::string output_path;   // the header-less bitmap
  std::string preview_path;  // optional PNG of exactly what was stored
};

extern const char* const usage_text;

// Fills `job` from the command line; on false `error` says what is wrong.
bool parse_arguments(int argc, char** argv, PictureJob& job, std::string& error);
