// VELMARON-MSAN-MIB msanOnuVideoAniPortTable: the RF video ports of the ONUs on the optical (ANI)
// side, on the template the two video port tables share (onuVideoPorts.h).
#pragma once

#include "onuVideoPorts.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// Holds only the table's module name and its entry point; the nested entry class does the work.
class msanOnuVideoAniPortTable {
public:
    static constexpr const char* sHxModuleName = "msanOnuVideoAniPortTable";
    static hxResult_t msanOnuVideoAniPortTable_(uriParameters p, request_rec* r);

    // VideoPortEntry<msanOnuVideoAniPortEntry> supplies the keys, members, reads, admin-state
    // write and removal. It calls back the static hooks declared below through the template
    // parameter.
    class msanOnuVideoAniPortEntry : public VideoPortEntry<msanOnuVideoAniPortEntry> {
    public:
        static constexpr const char* sHxModuleName = "ONU Video ANI Port";
        static constexpr const char* kEntryName = "msanOnuVideoAniPortEntry";
        static constexpr const char* kWrappers[] = {"VELMARON-MSAN-MIB:", "VELMARON-MSAN-MIB",
                                                    "msanOnuVideoAniPortTable"};
        static constexpr const char* kDebugSetName = "msanOnuVideoAniPortDebugSet";
        // The key and member names the shared template reads. The power level name is set here, so
        // ANI entries gain the power member; the UNI table's null leaves it out.
        static constexpr VideoPortNames kNames = {
            "msanOnuVideoAniPortOnuIfName",  "msanOnuVideoAniPortAniId",     "msanOnuVideoAniPortAniId",
            "msanOnuVideoAniPortAdminState", "msanOnuVideoAniPortOperState", "msanOnuVideoAniPortTotalOpticalPowerLevel"};

        // One port's status. The template treats an admin state of 2 as a missing port and answers
        // 160.
        static rpcCatvAniStatus* getStatus(u_int id, u_int port, CLIENT* c);
        // Every ANI port of one ONU. The template keeps only records with `present` equal to 1 and
        // an admin state other than 2.
        static rpcCatvAniStatusPerOnu* perOnu(u_int id, CLIENT* c);
        static rpcOnuEquipmentResult* setAdminState(u_int id, u_int port, int state, CLIENT* c);
        static rpcOnuEquipmentResult* remove(u_int id, u_int port, CLIENT* c);
        static void take(const rpcCatvAniStatus& s, VideoPortData& d);
        template <class Visit>
        static void ports(const rpcCatvAniStatusPerOnu& list, Visit&& visit) {
            // Visits the records in the reply's order, `anis_len` of them; a zero length visits
            // none.
            for (u_int i = 0; i < list.anis.anis_len; ++i) visit(list.anis.anis_val[i]);
        }
    };
};

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
