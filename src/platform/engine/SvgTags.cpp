#include "platform/engine/SvgTags.h"

#include <cctype>

std::vector<SvgTag> ReadSvgTags(const std::string& text) {
    std::vector<SvgTag> tags;
    size_t i = 0;
    const size_t n = text.size();
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (text[i + 1] == '?' || text[i + 1] == '!')) {
            size_t end = text.find('>', i);
            i = end == std::string::npos ? n : end + 1;
            continue;
        }
        SvgTag tag;
        size_t p = i + 1;
        if (p < n && text[p] == '/') {
            tag.closing = true;
            ++p;
        }
        size_t nameEnd = p;
        while (nameEnd < n && !std::isspace(static_cast<unsigned char>(text[nameEnd])) &&
               text[nameEnd] != '>' && text[nameEnd] != '/')
            ++nameEnd;
        tag.name = text.substr(p, nameEnd - p);
        p = nameEnd;
        while (p < n && text[p] != '>') {
            char c = text[p];
            if (c == '/') {
                tag.selfClosing = true;
                ++p;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++p;
                continue;
            }
            size_t eq = text.find('=', p);
            if (eq == std::string::npos) break;
            std::string key = text.substr(p, eq - p);
            while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
            size_t q = eq + 1;
            while (q < n && std::isspace(static_cast<unsigned char>(text[q]))) ++q;
            if (q >= n || (text[q] != '"' && text[q] != '\'')) break;
            size_t close = text.find(text[q], q + 1);
            if (close == std::string::npos) break;
            tag.attributes[key] = text.substr(q + 1, close - q - 1);
            p = close + 1;
        }
        i = p < n ? p + 1 : n;
        if (!tag.name.empty()) tags.push_back(std::move(tag));
    }
    return tags;
}

