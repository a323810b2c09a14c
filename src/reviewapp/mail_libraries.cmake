# The mailer talks SMTP through libcurl.
find_package(CURL REQUIRED)
target_link_libraries(reviewapp_core PRIVATE CURL::libcurl)
