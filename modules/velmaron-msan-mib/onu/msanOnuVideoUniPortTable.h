// VELMARON-MSAN-MIB msanOnuVideoUniPortTable: the RF video ports of the ONUs on the subscriber
// (UNI) side, on the template the two video port tables share (onuVideoPorts.h).
#pragma once

#include "onuVideoPorts.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Holds only the table's module name and its entry point; the nested entry class does the work.
class msanOnuVideoUniPortTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuVideoUniPortTable";
    static hxResult_t msanOnuVideoUniPortTable_(uriParameters p, request_rec* r);

    // Same shared template as the ANI table. It calls back the static hooks below for the UNI
    // daemon calls.
    class msanOnuVideoUniPortEntry : public VideoPortEntry<msanOnuVideoUniPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Video uni Port";
        static constexpr const char* kEntryName = "msanOnuVideoUniPortEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuVideoUniPortTable"};
        static constexpr const char* kDebugSetName = "msanOnuVideoUniPortDebugSet";
        // The key part and the port member's label use the third name, spelt as it stands. The
        // member itself is named by the second. The null power name means UNI entries have no
        // power member.
        static constexpr VideoPortNames kNames = {
            "msanOnuVideoUniPortOnuIfName",  "msanOnuVideoUniPortUniId",     "msanOnuVideoUniPortuniId",
            "msanOnuVideoUniPortAdminState", "msanOnuVideoUniPortOperState", nullptr};

        // One port's status. An admin state of 2 makes the template answer 160.
        static rpcCatvUniStatus* getStatus(u_int id, u_int port, CLIENT* c);
        // Every UNI port of one ONU. Records not `present` or with admin state 2 are dropped by
        // the template.
        static rpcCatvUniStatusPerOnu* perOnu(u_int id, CLIENT* c);
        static rpcOnuEquipmentResult* setAdminState(u_int id, u_int port, int state, CLIENT* c);
        static rpcOnuEquipmentResult* remove(u_int id, u_int port, CLIENT* c);
        static void take(const rpcCatvUniStatus& s, VideoPortData& d);
        template <class Visit>
        static void ports(const rpcCatvUniStatusPerOnu& list, Visit&& visit) {
            // Visits `unis_len` records in the reply's order; a zero length visits none.
            for (u_int i = 0; i < list.unis.unis_len; ++i) visit(list.unis.unis_val[i]);
        }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
