/*
 * Brings up a test display in order: server, connection, input, root colour, then the window
 * manager if wanted. Each step uses the ones before it, so the destructor takes them down
 * backwards.
 */
#include "xharness/Desktop.h"

namespace xharness {

Desktop::Desktop(const DesktopOptions& options)
    : server_(std::make_unique<XServer>(options.Server)),
      connection_(std::make_unique<Connection>(server_->Display())),
      input_(std::make_unique<Input>(*connection_)) {
    rootPixel_ = connection_->Format().FromRgb(options.RootColor);
    connection_->SetRootBackground(rootPixel_);
    if (options.WithWindowManager) {
        StartWindowManager();
    }
}

Desktop::~Desktop() {
    manager_.reset();
    input_.reset();
    connection_.reset();
    server_.reset();
}

void Desktop::StartWindowManager() {
    if (!manager_) {
        manager_ = std::make_unique<WindowManager>(*connection_, server_->Display());
    }
}

Environment Desktop::ProgramEnvironment() const {
    Environment env = Environment::Inherited();
    env.Set("DISPLAY", server_->Display());
    // Toolkits that prefer Wayland would otherwise open their windows outside this server.
    env.Unset("WAYLAND_DISPLAY");
    return env;
}

} // namespace xharness
