/*
 * Lets engine tests check which lifecycle callbacks ran, in what order, and what was logged. A
 * probe appends "name.Callback" to a journal owned by the test, so probes sharing one journal
 * record how their callbacks interleave. The log capture gathers texts from its construction to
 * its destruction.
 */
#pragma once
// Test helpers: a component that writes its callbacks into a journal, and a log capture.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace korvan::engine::tests {

using Journal = std::vector<std::string>;

class Probe : public CopyableComponent<Probe> {
public:
    // The journal is held by pointer: it must outlive the probe, and a copied probe writes to the
    // same journal under the same name.
    Probe(Journal& journal, std::string name, bool logFrames = true)
        : journal_(&journal), name_(std::move(name)), logFrames_(logFrames) {}

    const std::string& ProbeName() const { return name_; }

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { WriteFrame("FixedUpdate"); }
    void Update() override { WriteFrame("Update"); }
    void LateUpdate() override { WriteFrame("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* step) { journal_->push_back(name_ + "." + step); }
    void WriteFrame(const char* step) {
        if (logFrames_) Write(step);
    }

    Journal* journal_;
    std::string name_;
    bool logFrames_;
};

// Collects the log messages of at least `level` while it lives.
class LogCapture {
public:
    explicit LogCapture(LogLevel level = LogLevel::Debug)
        : subscription_(Log::OnMessage([this, level](const LogMessage& message) {
              if (message.level >= level) texts.push_back(message.text);
          })) {}
    // The handler captures `this`, so the subscription has to end with the object; copying is
    // disabled for the same reason.
    ~LogCapture() { subscription_->Dispose(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> texts;

private:
    DisposablePtr subscription_;
};

}  // namespace korvan::engine::tests
