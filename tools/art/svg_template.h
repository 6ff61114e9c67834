// SVG templates: one drawing shared by several pictures, with @KEY@
// placeholders (capitals, digits, underscores) filled per picture.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Substitutions = std::vector<std::pair<std::string, std::string>>;

// Replaces every @KEY@ of `text` by its value, escaped for XML. Fails, naming
// the key, when a placeholder has no value or a value has no placeholder, so
// that a misspelt key cannot leave a legend out unnoticed.
bool fill_template(const std::string& text, const Substitutions& values, std::string& out,
                   std::string& error);
