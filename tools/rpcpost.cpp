// Rewrites rpcgen output so that every generated stub follows the project's call rules:
//
//   clnt      client stubs: release the previous result and zero it, return null for an
//             empty handle, per-stub handle time-outs, and calls through yrpc_call (which
//             refuses arguments that do not encode and notes transport failures).
//   xdr       XDR filters: characters travel as 0..255 whatever the signedness of char, longs
//             as signed 32-bit values (rpcgen's inline blocks are off: -i 0).
//   svc       server dispatch: every call goes through yrpc_svc_invoke (call log, faults).
//   defaults  weak server procedures answering a well-formed zero record, built from
//             rpcgen's sample server; the stand-in daemons override what they implement.
//
// The transformations are plain text edits on rpcgen's fixed output format; any line the
// tool expects and does not find is an error, so a format change breaks the build loudly.
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::string join(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\n";
    return out;
}

// Filters whose libtirpc form is wrong for the wire rules: characters must travel as 0..255,
// and a long as a signed 32-bit value (libtirpc zero-extends it on 64-bit hosts and cuts
// values that do not fit without a word).
std::string replaceCharFilter(const std::string& text) {
    static const std::regex charFilter(R"(\bxdr_char\b)");
    static const std::regex longFilter(R"(\bxdr_long\b)");
    static const std::regex ulongFilter(R"(\bxdr_u_long\b)");
    std::string out = std::regex_replace(text, charFilter, "yrpc_xdr_char");
    out = std::regex_replace(out, longFilter, "yrpc_xdr_long");
    return std::regex_replace(out, ulongFilter, "yrpc_xdr_u_long");
}

// Client stubs. Each stub reads:
//   static T clnt_res;
//   memset((char *)&clnt_res, 0, sizeof(clnt_res));
//   ... clnt_call (clnt, PROC, ..., (xdrproc_t) xdr_R, (caddr_t) &clnt_res, TIMEOUT) ...
std::string transformClient(const std::string& text, const std::map<std::string, long>& timeouts) {
    auto ls = lines(replaceCharFilter(text));
    static const std::regex fnStart(R"(^([A-Za-z_][A-Za-z0-9_]*)\(.*CLIENT \*clnt\)\s*$)");
    static const std::regex resFilter(R"(\(xdrproc_t\) (\w+), \(caddr_t\) &clnt_res)");
    std::string currentStub;
    int stubs = 0, memsets = 0, calls = 0;
    std::vector<std::string> out;
    out.push_back("#include \"yrpc.h\"");
    for (size_t i = 0; i < ls.size(); ++i) {
        std::smatch m;
        std::string l = ls[i];
        if (std::regex_match(l, m, fnStart)) {
            currentStub = m[1];
            ++stubs;
        }
        if (l.find("memset((char *)&clnt_res, 0, sizeof(clnt_res));") != std::string::npos) {
            std::string filter;
            // The call follows the argument copies, however many there are.
            for (size_t j = i + 1; j < ls.size() && ls[j] != "}"; ++j) {
                if (std::regex_search(ls[j], m, resFilter)) {
                    filter = m[1];
                    break;
                }
            }
            if (filter.empty()) throw std::runtime_error("no result filter for " + currentStub);
            out.push_back("\tif (!yrpc_begin(clnt, (xdrproc_t) " + filter +
                          ", (char *)&clnt_res, sizeof(clnt_res)))");
            out.push_back("\t\treturn (NULL);");
            auto t = timeouts.find(currentStub);
            if (t != timeouts.end()) {
                out.push_back("\tif (!yrpc_set_timeout(clnt, " + std::to_string(t->second) + "))");
                out.push_back("\t\treturn (NULL);");
            }
            ++memsets;
            continue;
        }
        auto pos = l.find("clnt_call (clnt,");
        if (pos != std::string::npos) {
            l.replace(pos, 9, "yrpc_call");
            ++calls;
        }
        out.push_back(l);
    }
    if (stubs == 0 || stubs != memsets || stubs != calls)
        throw std::runtime_error("unexpected client stub layout");
    for (const auto& t : timeouts) {
        if (text.find(t.first + "(") == std::string::npos)
            throw std::runtime_error("no stub " + t.first + " for its time-out");
    }
    return join(out);
}

std::string transformServer(const std::string& text) {
    const std::string call = "result = (*local)((char *)&argument, rqstp);";
    std::string out = replaceCharFilter(text);
    auto pos = out.find(call);
    if (pos == std::string::npos) throw std::runtime_error("no dispatch call in server file");
    out.replace(pos, call.size(),
                "result = yrpc_svc_invoke(rqstp, transp, _xdr_argument, (char *)&argument, "
                "_xdr_result, local);");
    return "#include \"yrpc.h\"\n" + out;
}

// Result filter of each server procedure, taken from the dispatch: "_name_1" -> "xdr_T".
std::map<std::string, std::string> resultFilters(const std::string& svc) {
    std::map<std::string, std::string> out;
    static const std::regex entry(
        R"(_xdr_result = \(xdrproc_t\) (\w+);\s*local = \(char \*\(\*\)\(char \*, struct svc_req \*\)\) _(\w+);)");
    for (std::sregex_iterator it(svc.begin(), svc.end(), entry), end; it != end; ++it)
        out[(*it)[2]] = (*it)[1];
    return out;
}

std::string transformDefaults(const std::string& sample, const std::string& svc) {
    auto filters = resultFilters(svc);
    auto ls = lines(sample);
    static const std::regex fnStart(R"(^([A-Za-z_][A-Za-z0-9_]*)_svc\(.*struct svc_req \*rqstp\)\s*$)");
    static const std::regex staticResult(R"(^\s*static (.*[^ ])\s+result;\s*$)");
    std::vector<std::string> out;
    out.push_back("/* Weak default procedures: a zero record, decoded so that texts are empty, not absent. */");
    out.push_back("#include \"yrpc.h\"");
    std::string filter;
    int done = 0, found = 0;
    for (size_t i = 0; i < ls.size(); ++i) {
        std::smatch m;
        const std::string& l = ls[i];
        if (std::regex_match(l, m, fnStart)) {
            auto f = filters.find(std::string(m[1]));
            if (f == filters.end()) throw std::runtime_error("no dispatch entry for " + std::string(m[1]));
            filter = f->second;
            ++found;
            // The return type stands on the line before; mark the definition weak.
            if (out.empty()) throw std::runtime_error("bad sample layout");
            out.back() = "__attribute__((weak)) " + out.back();
            out.push_back(l);
            continue;
        }
        if (std::regex_match(l, m, staticResult) && !filter.empty()) {
            out.push_back(l);
            // Skip the sample's comment and return; answer the decoded zero record.
            size_t j = i + 1;
            while (j < ls.size() && ls[j].find("return") == std::string::npos) ++j;
            if (j == ls.size()) throw std::runtime_error("bad sample layout");
            out.push_back("\treturn (void *) yrpc_svc_default((xdrproc_t) " + filter +
                          ", (char *)&result, sizeof(result));");
            i = j;
            filter.clear();
            ++done;
            continue;
        }
        out.push_back(l);
    }
    if (found == 0 || found != done) throw std::runtime_error("unexpected sample server layout");
    return replaceCharFilter(join(out));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 4) throw std::runtime_error("usage: rpcpost clnt|xdr|svc IN OUT [stub=seconds...] | defaults SAMPLE SVC OUT");
        std::string mode = argv[1];
        if (mode == "clnt") {
            std::map<std::string, long> timeouts;
            for (int i = 4; i < argc; ++i) {
                std::string a = argv[i];
                auto eq = a.find('=');
                if (eq == std::string::npos) throw std::runtime_error("bad time-out " + a);
                timeouts[a.substr(0, eq)] = std::stol(a.substr(eq + 1));
            }
            writeFile(argv[3], transformClient(readFile(argv[2]), timeouts));
        } else if (mode == "xdr") {
            writeFile(argv[3], "#include \"yrpc.h\"\n" + replaceCharFilter(readFile(argv[2])));
        } else if (mode == "svc") {
            writeFile(argv[3], transformServer(readFile(argv[2])));
        } else if (mode == "defaults" && argc == 5) {
            writeFile(argv[4], transformDefaults(readFile(argv[2]), readFile(argv[3])));
        } else {
            throw std::runtime_error("unknown mode " + mode);
        }
    } catch (const std::exception& e) {
        std::cerr << "rpcpost: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
