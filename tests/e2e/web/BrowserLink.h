#pragma once

#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace web_e2e {

// One flat answer of driver.mjs: each field's value as text ("true", "12", a string's
// contents; "null" for null).
class Answer {
  public:
    explicit Answer(const std::string& line);
    [[nodiscard]] bool Has(const std::string& field) const { return fields_.contains(field); }
    [[nodiscard]] std::string Text(const std::string& field) const;
    [[nodiscard]] bool Flag(const std::string& field) const { return Text(field) == "true"; }
    [[nodiscard]] const std::string& Line() const { return line_; }

  private:
    std::string line_;
    std::map<std::string, std::string> fields_;
};

// The browser half of the back-end: node running driver.mjs, one JSON command a line over a
// named pipe, one answer a line back over another. Stopped by its pid when the object goes.
class BrowserLink {
  public:
    BrowserLink(const std::string& node, const std::string& script);
    BrowserLink(const BrowserLink&) = delete;
    BrowserLink& operator=(const BrowserLink&) = delete;
    ~BrowserLink();

    // Sends command (a JSON object) and waits up to bound for its answer; throws with the
    // driver's error, or its standard error when it has gone.
    Answer Ask(const std::string& command,
               std::chrono::milliseconds bound = std::chrono::milliseconds(60000));
    [[nodiscard]] std::string StandardError() const { return node_->StandardError(); }

  private:
    [[nodiscard]] std::string ReadLine(std::chrono::milliseconds bound);

    xharness::TempDir dir_;
    int commands_ = -1;
    int answers_ = -1;
    std::string pending_;
    std::unique_ptr<xharness::Process> node_;
};

// A JSON string literal of text.
[[nodiscard]] std::string Quoted(const std::string& text);

} // namespace web_e2e
