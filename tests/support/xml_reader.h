// XML files read by a real XML parser: libxml2's xmllint, the Linux
// program itself (Wine starts a native program as it starts a Windows one),
// so that what the host writes is held to XML 1.0 by someone other than
// its writer.
#pragma once

#include <filesystem>
#include <string>

// What the parser says is wrong with the file; empty when it is
// well-formed XML.
std::string xml_errors(const std::filesystem::path& file);

// The value of an XPath expression over the file ("count(//testcase)",
// "string(//failure[1]/@type)") as a string, as XPath makes one.
std::string xpath_value(const std::filesystem::path& file, const std::string& expression);
