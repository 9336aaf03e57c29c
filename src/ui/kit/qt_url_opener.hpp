/*
 * Declares the UrlOpener that opens URLs with the desktop's default handler.
 */
#pragma once

#include "platform/program_launcher.hpp"

namespace gw {

class QtUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
};

} // namespace gw
