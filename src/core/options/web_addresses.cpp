#include "core/options/web_addresses.hpp"

#include <cstdlib>

#include "core/common/product.hpp"

namespace gw {

namespace {

std::string on_maker_host(std::string_view path_and_query) {
    return "https://" + std::string(product::MakerHost) + std::string(path_and_query);
}

} // namespace

std::string version_service_url() {
    return on_maker_host("/home/download/GetversionSW.asp?nomesw=" + std::string(product::SoftwareCode));
}

std::string version_service_url_in_use() {
    const char* set = std::getenv(VersionUrlVariable);
    // A variable that is set but empty counts as not set, so the maker's service is asked.
    return set && *set ? std::string(set) : version_service_url();
}

std::string download_page_url() {
    return on_maker_host("/Home/download/download.asp#" + std::string(product::ModelCode));
}

std::string product_page_url() {
    return on_maker_host("/HOME/default.asp?frompg=" + std::string(product::SoftwareCode));
}

} // namespace gw
