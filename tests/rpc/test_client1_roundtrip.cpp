// Every procedure of the bridge, IGMP, CFM, ERPS, DHCP relay agent, CLI configuration,
// diagnostics, ACS and SFP programs, called once through its stub against the stand-in
// daemons with plain arguments. The procedure numbers are written out as the programs define
// them: a stub bound to another number, a procedure the server does not dispatch, or records
// that the two sides encode differently fail here.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acs.h"
#include "bridge.h"
#include "cfm.h"
#include "cliconfig.h"
#include "dhcprelay.h"
#include "diagnostics.h"
#include "erps.h"
#include "igmp.h"
#include "rpc_fixture.h"
#include "sfp.h"

namespace {

// Handle of the program whose stubs are being called; Plain<CLIENT*> hands it to each stub, so the
// round-trip test sets it before its loop and clears it after.
CLIENT* currentClient = nullptr;

// A plain value of each parameter type: zero numbers and records, empty texts, and the
// client handle of the program under test.
template <class T>
struct Plain {
    // Value-initialises T: numbers and enums become zero, records get every member zeroed, and any
    // pointer type without a specialisation below becomes null.
    static T get() { return T{}; }
};
template <>
struct Plain<char*> {
    static char* get() {
        // A static array rather than a literal gives stubs a writable char* to an empty text, and
        // the same storage serves every call.
        static char empty[] = "";
        return empty;
    }
};
template <>
struct Plain<CLIENT*> {
    // Returns whatever currentClient holds at the moment of the call, so a stub called while it is
    // unset receives a null handle.
    static CLIENT* get() { return currentClient; }
};

// Deduces the stub's return type and parameter list from the function pointer, builds one plain
// argument per parameter type in order, and counts the call as answered when the stub returns a
// non-null result pointer; rpcgen-style stubs return null when the call fails.
template <class R, class... A>
bool answers(R* (*stub)(A...)) {
    return stub(Plain<A>::get()...) != nullptr;
}

// One row of a program's table: the procedure number the server is expected to see, the stub's
// name for trace messages, and a function that performs the call.
struct Procedure {
    unsigned long number;
    const char* stub;
    bool (*call)();
};

// Expands to two initialisers, the stringised name and a capture-free lambda that converts to the
// call pointer, so a row {1, STUB(f)} fills all three fields; the client handle is read only when
// the lambda runs.
#define STUB(name) #name, [] { return answers(name); }

// Bridge numbers leave gaps at 7–29, 38–41, 59–69, 73–79, 93–99, 129, 147–149, 152–199, 204–299,
// 301–309, 313–319, 323–329 and 331–339; the highest, 341, makes the dispatch test probe 1 through
// 342.
const Procedure kBridge[] = {
    {1, STUB(vxmac_table_set_aging_1)},
    {2, STUB(vxmac_table_duplicate_1)},
    {3, STUB(vxmac_table_get_aging_1)},
    {4, STUB(vxmac_table_get_data_1)},
    {5, STUB(vxmac_table_get_data_query_1)},
    {6, STUB(vxmac_table_get_count_1)},
    {30, STUB(rpc_vlan_create_1)},
    {31, STUB(rpc_vlan_remove_1)},
    {32, STUB(rpc_vlan_set_name_1)},
    {33, STUB(rpc_vlan_attach_to_protocol_group_1)},
    {34, STUB(rpc_vlan_participation_1)},
    {35, STUB(rpc_vlan_acceptframe_vlanonly_1)},
    {36, STUB(rpc_vlan_ingressfilter_1)},
    {37, STUB(rpc_set_port_pvid_1)},
    {42, STUB(rpc_set_tagging_1)},
    {43, STUB(rpc_vlan_create_group_1)},
    {44, STUB(rpc_vlan_group_protocol_1)},
    {45, STUB(rpc_vlan_remove_group_1)},
    {46, STUB(rpc_add_port_to_protocol_group_1)},
    {47, STUB(rpc_set_remarking_mode_1)},
    {48, STUB(rpc_add_remarking_rule_1)},
    {49, STUB(rpc_del_remarking_rule_1)},
    {50, STUB(rpc_get_remarking_mode_1)},
    {51, STUB(rpc_get_remarking_rule_1)},
    {52, STUB(rpc_get_vlan_info_1)},
    {53, STUB(rpc_get_vlan_port_info_1)},
    {54, STUB(rpc_get_port_vlan_info_1)},
    {55, STUB(rpc_set_port_priority_1)},
    {56, STUB(rpc_get_vlan_all_port_info_1)},
    {57, STUB(rpc_set_internal_vlan_1)},
    {58, STUB(rpc_get_next_port_for_vlan_1)},
    {70, STUB(rpc_get_port_stat_1)},
    {71, STUB(rpc_clear_port_stat_1)},
    {72, STUB(rpc_get_bridge_queue_stat_1)},
    {80, STUB(rpc_dvlan_set_1)},
    {81, STUB(rpc_dvlan_get_1)},
    {82, STUB(rpc_dvlan_set_ethertype_1)},
    {83, STUB(rpc_dvlan_get_ethertype_1)},
    {84, STUB(rpc_dvlan_get_list_1)},
    {85, STUB(rpc_dtag_insert_1)},
    {86, STUB(rpc_dtag_delete_1)},
    {87, STUB(rpc_dtag_clear_table_1)},
    {88, STUB(rpc_dtag_get_table_1)},
    {89, STUB(rpc_dtag_get_info_1)},
    {90, STUB(rpc_dvlan_stacking_set_1)},
    {91, STUB(rpc_dvlan_stacking_get_1)},
    {92, STUB(rpc_dtag_modify_1)},
    {100, STUB(rpc_acl_create_1)},
    {101, STUB(rpc_acl_delete_1)},
    {102, STUB(rpc_acl_delete_all_1)},
    {103, STUB(rpc_acl_create_rule_1)},
    {104, STUB(rpc_acl_delete_rule_by_id_1)},
    {105, STUB(rpc_acl_delete_rule_by_seq_number_1)},
    {106, STUB(rpc_acl_get_rule_seq_number_1)},
    {107, STUB(rpc_acl_change_rule_seq_number_1)},
    {108, STUB(rpc_acl_add_condition_1)},
    {109, STUB(rpc_acl_del_condition_1)},
    {110, STUB(rpc_acl_add_action_1)},
    {111, STUB(rpc_acl_del_action_1)},
    {112, STUB(rpc_acl_assign_1)},
    {113, STUB(rpc_acl_assign_to_all_1)},
    {114, STUB(rpc_acl_deassign_1)},
    {115, STUB(rpc_acl_deassign_to_all_1)},
    {116, STUB(rpc_acl_get_rule_1)},
    {117, STUB(rpc_acl_get_rules_1)},
    {118, STUB(rpc_acl_get_rule_count_1)},
    {119, STUB(rpc_acl_get_interfaces_1)},
    {120, STUB(rpc_acl_get_acls_1)},
    {121, STUB(rpc_acl_get_acl_all_1)},
    {122, STUB(rpc_acl_get_acl_by_type_1)},
    {123, STUB(rpc_acl_get_next_acl_id_1)},
    {124, STUB(rpc_acl_get_acl_count_1)},
    {125, STUB(rpc_acl_complete_rule_1)},
    {126, STUB(rpc_set_acl_profile_unprotect_1)},
    {127, STUB(rpc_set_acl_profile_protect_1)},
    {128, STUB(rpc_acl_get_counter_details_1)},
    {130, STUB(rpc_rmirroring_get_session_data_1)},
    {131, STUB(rpc_rmirroring_get_port_data_1)},
    {132, STUB(rpc_rmirroring_create_session_1)},
    {133, STUB(rpc_rmirroring_delete_session_1)},
    {134, STUB(rpc_rmirroring_enable_session_1)},
    {135, STUB(rpc_rmirroring_disable_session_1)},
    {136, STUB(rpc_rmirroring_add_interface_1)},
    {137, STUB(rpc_rmirroring_remove_interface_1)},
    {138, STUB(rpc_rmirroring_set_cos_1)},
    {139, STUB(rpc_rmirroring_set_default_cos_1)},
    {140, STUB(rpc_rmirroring_set_encapsulation_1)},
    {141, STUB(rpc_rmirroring_set_mac_1)},
    {142, STUB(rpc_rmirroring_set_default_mac_1)},
    {143, STUB(rpc_rmirroring_set_ethertype_1)},
    {144, STUB(rpc_rmirroring_set_default_ethertype_1)},
    {145, STUB(rpc_rmirroring_set_acl_1)},
    {146, STUB(rpc_rmirroring_remove_acl_1)},
    {150, STUB(rpc_configuration_apply_state_get_1)},
    {151, STUB(rpc_acl_is_applied_on_intf_1)},
    {200, STUB(rpc_debug_settings_get_1)},
    {201, STUB(rpc_debug_settings_set_1)},
    {202, STUB(rpc_debug_trace_1)},
    {203, STUB(rpc_debug_pcap_1)},
    {300, STUB(rpc_acl_get_acl_1)},
    {310, STUB(rpc_acl_set_namer_rest_1)},
    {311, STUB(rpc_acl_create_rest_1)},
    {312, STUB(rpc_acl_get_name_by_namer_rest_1)},
    {320, STUB(rpc_acl_set_rule_namer_rest_1)},
    {321, STUB(rpc_acl_create_rule_rest_1)},
    {322, STUB(rpc_acl_get_rule_id_by_rule_namer_rest_1)},
    {330, STUB(rpc_acl_get_all_acl_namer_on_intf_1)},
    {340, STUB(rpc_acl_get_statistics_notification_interval_1)},
    {341, STUB(rpc_acl_set_statistics_notification_interval_1)},
};

// IGMP numbers leave out 21, 24–28, 59–62, 80–89, 91–99, 107–121 and 124–199, and the highest,
// 205, makes the probes end at 206.
const Procedure kIgmp[] = {
    {1, STUB(rpc_igmp_next_group_get_1)},
    {2, STUB(rpc_igmp_bridge_suppression_set_1)},
    {3, STUB(rpc_igmp_version_filter_set_1)},
    {4, STUB(rpc_igmp_bridge_mode_set_1)},
    {5, STUB(rpc_igmp_immediate_leave_set_1)},
    {6, STUB(rpc_igmp_port_type_set_1)},
    {7, STUB(rpc_igmp_vlan_add_1)},
    {8, STUB(rpc_igmp_vlan_del_1)},
    {9, STUB(rpc_igmp_port_cac_set_1)},
    {10, STUB(rpc_igmp_generaltimeout_set_1)},
    {11, STUB(rpc_igmp_bridge_cac_action_set_1)},
    {12, STUB(rpc_igmp_version_filter_get_1)},
    {13, STUB(rpc_igmp_bridge_mode_get_1)},
    {14, STUB(rpc_igmp_bridge_suppression_get_1)},
    {15, STUB(rpc_igmp_vlan_get_enabled_1)},
    {16, STUB(rpc_igmp_port_type_get_1)},
    {17, STUB(rpc_igmp_general_timeout_get_1)},
    {18, STUB(rpc_igmp_bridge_cac_action_get_1)},
    {19, STUB(rpc_igmp_port_cac_get_1)},
    {20, STUB(rpc_igmp_immediate_leave_get_1)},
    {22, STUB(rpc_igmp_vlan_mcast_mode_set_1)},
    {23, STUB(rpc_igmp_vlan_mcast_mode_get_1)},
    {29, STUB(rpc_igmp_bridge_telemetry_log_set_1)},
    {30, STUB(rpc_igmp_bridge_telemetry_log_get_1)},
    {31, STUB(rpc_igmp_named_group_create_1)},
    {32, STUB(rpc_igmp_named_group_delete_by_name_1)},
    {33, STUB(rpc_igmp_named_group_delete_by_vid_ip_1)},
    {34, STUB(rpc_igmp_named_group_get_all_1)},
    {35, STUB(rpc_igmp_static_group_add_1)},
    {36, STUB(rpc_igmp_static_group_delete_1)},
    {37, STUB(rpc_igmp_static_group_get_all_1)},
    {38, STUB(rpc_igmp_acl_add_1)},
    {39, STUB(rpc_igmp_acl_del_1)},
    {40, STUB(rpc_igmp_acl_rename_1)},
    {41, STUB(rpc_igmp_acl_range_add_1)},
    {42, STUB(rpc_igmp_acl_range_del_1)},
    {43, STUB(rpc_igmp_acl_attach_1)},
    {44, STUB(rpc_igmp_acl_detach_1)},
    {45, STUB(rpc_igmp_acl_get_all_acl_1)},
    {46, STUB(rpc_igmp_acl_get_all_acl_statuses_1)},
    {47, STUB(rpc_igmp_port_mrouter_set_1)},
    {48, STUB(rpc_igmp_port_mrouter_get_1)},
    {49, STUB(rpc_igmp_bridge_proxy_enable_1)},
    {50, STUB(rpc_igmp_bridge_proxy_disable_1)},
    {51, STUB(rpc_igmp_bridge_proxy_get_1)},
    {52, STUB(rpc_igmp_standalone_querier_enable_1)},
    {53, STUB(rpc_igmp_standalone_querier_disable_1)},
    {54, STUB(rpc_igmp_standalone_querier_get_settings_1)},
    {55, STUB(rpc_igmp_max_response_time_set_1)},
    {56, STUB(rpc_igmp_max_response_time_get_1)},
    {57, STUB(rpc_igmp_logging_level_set_1)},
    {58, STUB(rpc_igmp_logging_level_get_1)},
    {63, STUB(rpc_igmp_stats_get_1)},
    {64, STUB(rpc_igmp_bridge_flush_1)},
    {65, STUB(rpc_igmp_snooping_stats_get_1)},
    {66, STUB(rpc_igmp_snooping_port_stats_get_1)},
    {67, STUB(rpc_igmp_stats_reset_1)},
    {68, STUB(rpc_igmp_snooping_stats_reset_1)},
    {69, STUB(rpc_igmp_snooping_port_stats_reset_1)},
    {70, STUB(rpc_igmp_mvr_ipv4_group_add_1)},
    {71, STUB(rpc_igmp_mvr_ipv4_group_del_1)},
    {72, STUB(rpc_igmp_mvr_enable_set_1)},
    {73, STUB(rpc_igmp_mvr_port_enable_set_1)},
    {74, STUB(rpc_igmp_mvr_port_map_add_1)},
    {75, STUB(rpc_igmp_mvr_port_map_del_1)},
    {76, STUB(rpc_igmp_mvr_ipv4_group_mvid_get_1)},
    {77, STUB(rpc_igmp_mvr_enable_get_1)},
    {78, STUB(rpc_igmp_mvr_port_enable_get_1)},
    {79, STUB(rpc_igmp_mvr_port_map_get_1)},
    {90, STUB(rpc_igmp_acl_get_port_acl_statuses_1)},
    {100, STUB(rpc_igmp_impmm_enable_set_1)},
    {101, STUB(rpc_igmp_impmm_enable_get_1)},
    {102, STUB(rpc_igmp_impmm_port_enable_set_1)},
    {103, STUB(rpc_igmp_impmm_port_enable_get_1)},
    {104, STUB(rpc_igmp_impmm_port_settings_set_1)},
    {105, STUB(rpc_igmp_impmm_port_settings_get_1)},
    {106, STUB(rpc_igmp_impmm_port_settings_clear_1)},
    {122, STUB(rpc_igmp_vlan_get_enabled_bitmask_1)},
    {123, STUB(rpc_igmp_next_group_get_ports_bitmask_1)},
    {200, STUB(rpc_igmp_static_client_add_1)},
    {201, STUB(rpc_igmp_static_client_del_1)},
    {202, STUB(rpc_igmp_static_client_get_1)},
    {203, STUB(rpc_igmp_named_group_delete_all_1)},
    {204, STUB(rpc_igmp_acl_range_del_all_1)},
    {205, STUB(rpc_igmp_group_range_get_1)},
};

// CFM numbers run 1 to 14 with no gap, so of the probes only 15 must be refused.
const Procedure kCfm[] = {
    {1, STUB(rpc_cfm_enable_1)},
    {2, STUB(rpc_cfm_create_md_1)},
    {3, STUB(rpc_cfm_delete_md_1)},
    {4, STUB(rpc_cfm_createmeg_1)},
    {5, STUB(rpc_cfm_delete_meg_1)},
    {6, STUB(rpc_cfm_create_mep_1)},
    {7, STUB(rpc_cfm_delete_mep_1)},
    {8, STUB(rpc_cfm_enable_mep_1)},
    {9, STUB(rpc_cfm_enable_cc_1)},
    {10, STUB(rpc_cfm_get_mep_configuration_1)},
    {11, STUB(rpc_cfm_get_meg_configuration_1)},
    {12, STUB(rpc_cfm_get_statisticsbymep_1)},
    {13, STUB(rpc_cfm_clear_statisticsbymep_1)},
    {14, STUB(rpc_cfm_get_md_configuration_1)},
};

// ERPS numbers run 1 to 23 with no gap; 24 must be refused.
const Procedure kErps[] = {
    {1, STUB(rpc_erps_enable_1)},
    {2, STUB(rpc_get_ring_config_1)},
    {3, STUB(rpc_erps_enable_instance_1)},
    {4, STUB(rpc_erps_create_instance_1)},
    {5, STUB(rpc_erps_delete_instance_1)},
    {6, STUB(rpc_erps_configure_ring_name_1)},
    {7, STUB(rpc_erps_configure_mode_1)},
    {8, STUB(rpc_erps_configure_port_role_1)},
    {9, STUB(rpc_erps_configure_raps_vlan_1)},
    {10, STUB(rpc_erps_configure_raps_interval_1)},
    {11, STUB(rpc_erps_configure_ring_timer_1)},
    {12, STUB(rpc_erps_force_switch_1)},
    {13, STUB(rpc_erps_manual_switch_1)},
    {14, STUB(rpc_erps_clear_switch_1)},
    {15, STUB(rpc_erps_show_ring_statistics_1)},
    {16, STUB(rpc_erps_clear_statistics_1)},
    {17, STUB(rpc_erps_configure_protect_vlan_1)},
    {18, STUB(rpc_erps_configure_ring_port_monitor_1)},
    {19, STUB(rpc_enable_notification_1)},
    {20, STUB(rpc_get_ring_state_1)},
    {21, STUB(rpc_erps_delete_ring_port_monitor_1)},
    {22, STUB(rpc_erps_configure_protect_type_1)},
    {23, STUB(rpc_erps_get_ring_index_1)},
};

// DHCP relay numbers leave gaps at 14, 48–49, 79–84, 92–99, 112–119, 121–129, 131–149, 152–199,
// 208–219, 225–226, 233–239, 250–259, 277–279 and 281–289; numbers from 200 up belong to the dra6
// stubs, and the highest is 292.
const Procedure kDhcpRelay[] = {
    {1, STUB(rpc_dra_is_enabled_1)},
    {2, STUB(rpc_dra_is_full_mode_1)},
    {3, STUB(rpc_dra_is_insert_opt82_1)},
    {4, STUB(rpc_dra_is_unicast_extension_1)},
    {5, STUB(rpc_dra_is_keep_opt82_1)},
    {6, STUB(rpc_dra_is_circuit_trusted_1)},
    {7, STUB(rpc_dra_is_insert_circuit_id_1)},
    {8, STUB(rpc_dra_is_insert_remote_id_1)},
    {9, STUB(rpc_dra_get_summed_counters_1)},
    {10, STUB(rpc_dra_get_node_id_1)},
    {11, STUB(rpc_dra_get_chassis_id_1)},
    {12, STUB(rpc_dra_is_circuit_id_cvlan_enabled_1)},
    {13, STUB(rpc_dra_get_summed_counters_per_vlan_1)},
    {15, STUB(rpc_dra_set_enabled_1)},
    {16, STUB(rpc_dra_set_full_mode_1)},
    {17, STUB(rpc_dra_set_insert_opt82_1)},
    {18, STUB(rpc_dra_set_unicast_extension_1)},
    {19, STUB(rpc_dra_set_keep_opt82_1)},
    {20, STUB(rpc_dra_set_circuit_trusted_1)},
    {21, STUB(rpc_dra_set_insert_circuit_id_1)},
    {22, STUB(rpc_dra_set_insert_remote_id_1)},
    {23, STUB(rpc_dra_set_node_id_1)},
    {24, STUB(rpc_dra_set_chassis_id_1)},
    {25, STUB(rpc_dra_set_circuit_id_cvlan_1)},
    {26, STUB(rpc_dra_cid_format_set_1)},
    {27, STUB(rpc_dra_cid_format_get_1)},
    {28, STUB(rpc_dra_rid_format_set_1)},
    {29, STUB(rpc_dra_rid_format_get_1)},
    {30, STUB(rpc_dra_intf_get_mode_1)},
    {31, STUB(rpc_dra_intf_is_circuit_trusted_1)},
    {32, STUB(rpc_dra_intf_is_insert_opt82_1)},
    {33, STUB(rpc_dra_intf_is_unicast_extension_1)},
    {34, STUB(rpc_dra_intf_is_keep_opt82_1)},
    {35, STUB(rpc_dra_intf_is_metering_enabled_1)},
    {36, STUB(rpc_dra_intf_get_rate_1)},
    {37, STUB(rpc_dra_intf_get_circuit_id_1)},
    {38, STUB(rpc_dra_intf_get_remote_id_1)},
    {39, STUB(rpc_dra_intf_get_remote_id_list_vlan_1)},
    {40, STUB(rpc_dra_intf_get_all_counters_1)},
    {41, STUB(rpc_dra_intf_get_counters_per_vlan_1)},
    {42, STUB(rpc_dra_intf_get_circuitid_mode_1)},
    {43, STUB(rpc_dra_reset_intf_counters_1)},
    {44, STUB(rpc_dra_intf_vlan_list_1)},
    {45, STUB(rpc_dra_intf_vlan_get_1)},
    {46, STUB(rpc_dra_get_circuit_id_gen_1)},
    {47, STUB(rpc_dra_get_remote_id_gen_1)},
    {50, STUB(rpc_dra_intf_set_mode_1)},
    {51, STUB(rpc_dra_intf_set_circuit_trusted_1)},
    {52, STUB(rpc_dra_intf_set_insert_opt82_1)},
    {53, STUB(rpc_dra_intf_set_unicast_extension_1)},
    {54, STUB(rpc_dra_intf_set_keep_opt82_1)},
    {55, STUB(rpc_dra_intf_set_metering_1)},
    {56, STUB(rpc_dra_intf_set_rate_1)},
    {57, STUB(rpc_dra_intf_set_remote_id_1)},
    {58, STUB(rpc_dra_intf_set_remote_id_per_vlan_1)},
    {59, STUB(rpc_dra_intf_set_circuitid_mode_1)},
    {60, STUB(rpc_dra_intf_set_circuitid_mode_atm_params_1)},
    {61, STUB(rpc_dra_cid_mode_intf_vlan_set_1)},
    {62, STUB(rpc_dra_cid_format_intf_vlan_set_1)},
    {63, STUB(rpc_dra_rid_format_intf_vlan_set_1)},
    {64, STUB(rpc_dra_intf_vlan_add_1)},
    {65, STUB(rpc_dra_set_debug_1)},
    {66, STUB(rpc_dra_set_debug_flags_1)},
    {67, STUB(rpc_dra_intf_set_debug_1)},
    {68, STUB(rpc_dra_intf_set_debug_flags_1)},
    {69, STUB(rpc_dra_ext_message_1)},
    {70, STUB(rpc_dra_debug_message_1)},
    {71, STUB(rpc_dra_bll_conf_event_1)},
    {72, STUB(rpc_dra_logging_level_set_1)},
    {73, STUB(rpc_dra_logging_level_get_1)},
    {74, STUB(rpc_dra_debug_admin_state_set_1)},
    {75, STUB(rpc_dra_get_default_server_1)},
    {76, STUB(rpc_dra_set_default_server_1)},
    {77, STUB(rpc_dra_get_server_vlan_list_1)},
    {78, STUB(rpc_dra_set_server_vlan_1)},
    {85, STUB(rpc_dra_get_vlan_list_1)},
    {86, STUB(rpc_dra_set_vlan_state_1)},
    {87, STUB(rpc_dra_set_vlan_mode_1)},
    {88, STUB(rpc_dra_set_vlan_insert_opt82_1)},
    {89, STUB(rpc_dra_set_vlan_unicast_extension_1)},
    {90, STUB(rpc_dra_set_vlan_keep_opt82_1)},
    {91, STUB(rpc_dra_set_vlan_circuit_id_1)},
    {100, STUB(rpc_dra_apply_default_settings_1)},
    {101, STUB(rpc_dra_set_shelf_id_1)},
    {102, STUB(rpc_dra_set_local_mac_1)},
    {103, STUB(rpc_dra_set_local_ip_1)},
    {104, STUB(rpc_dra_port_add_event_1)},
    {105, STUB(rpc_dra_ping_1)},
    {106, STUB(rpc_dra_set_intf_descr_1)},
    {107, STUB(rpc_dra_set_sys_contact_1)},
    {108, STUB(rpc_dra_set_sys_location_1)},
    {109, STUB(rpc_dra_set_sys_name_1)},
    {110, STUB(rpc_dra_set_serial_number_1)},
    {111, STUB(rpc_dra_set_cpe_mac_1)},
    {120, STUB(rpc_dra_debug_admin_state_get_1)},
    {130, STUB(rpc_dra_intf_vlan_clear_all_1)},
    {150, STUB(rpc_dra_intf_vlan_del_1)},
    {151, STUB(rpc_dra_ext_message_dhcpr_1)},
    {200, STUB(rpc_dra6_is_enabled_1)},
    {201, STUB(rpc_dra6_get_remoteid_1)},
    {202, STUB(rpc_dra6_get_interfaceid_1)},
    {203, STUB(rpc_dra6_get_summed_counters_1)},
    {204, STUB(rpc_dra6_logging_level_get_1)},
    {205, STUB(rpc_dra6_bll_conf_event_1)},
    {206, STUB(rpc_dra6_is_circuit_id_cvlan_enabled_1)},
    {207, STUB(rpc_dra6_ndp_get_summed_counters_1)},
    {220, STUB(rpc_dra6_set_enabled_1)},
    {221, STUB(rpc_dra6_set_remoteid_1)},
    {222, STUB(rpc_dra6_set_interfaceid_1)},
    {223, STUB(rpc_dra6_logging_level_set_1)},
    {224, STUB(rpc_dra6_set_circuit_id_cvlan_1)},
    {227, STUB(rpc_dra6_interfaceid_format_set_1)},
    {228, STUB(rpc_dra6_interfaceid_format_get_1)},
    {229, STUB(rpc_dra6_remoteid_format_set_1)},
    {230, STUB(rpc_dra6_remoteid_format_get_1)},
    {231, STUB(rpc_dra6_get_summed_counters_per_vlan_1)},
    {232, STUB(rpc_dra6_ndp_get_summed_counters_per_vlan_1)},
    {240, STUB(rpc_dra6_intf_get_mode_1)},
    {241, STUB(rpc_dra6_intf_is_circuit_trusted_1)},
    {242, STUB(rpc_dra6_intf_get_remoteid_val_1)},
    {243, STUB(rpc_dra6_intf_get_remoteid_val_per_vlan_1)},
    {244, STUB(rpc_dra6_intf_get_enterprise_num_1)},
    {245, STUB(rpc_dra6_intf_get_enterprise_num_per_vlan_1)},
    {246, STUB(rpc_dra6_intf_get_interfaceid_1)},
    {247, STUB(rpc_dra6_intf_get_interfaceid_val_1)},
    {248, STUB(rpc_dra6_intf_get_all_counters_1)},
    {249, STUB(rpc_dra6_intf_get_all_ndp_counters_1)},
    {260, STUB(rpc_dra6_intf_set_mode_1)},
    {261, STUB(rpc_dra6_intf_set_circuit_trusted_1)},
    {262, STUB(rpc_dra6_intf_set_remoteid_val_1)},
    {263, STUB(rpc_dra6_intf_set_remoteid_val_per_vlan_1)},
    {264, STUB(rpc_dra6_intf_set_interfaceid_1)},
    {265, STUB(rpc_dra6_intf_set_enterprise_num_1)},
    {266, STUB(rpc_dra6_intf_set_enterprise_num_per_vlan_1)},
    {267, STUB(rpc_dra6_interfaceid_mode_intf_vlan_set_1)},
    {268, STUB(rpc_dra6_interfaceid_format_intf_vlan_set_1)},
    {269, STUB(rpc_dra6_remoteid_format_intf_vlan_set_1)},
    {270, STUB(rpc_dra6_intf_vlan_add_1)},
    {271, STUB(rpc_dra6_intf_vlan_list_1)},
    {272, STUB(rpc_dra6_intf_vlan_get_1)},
    {273, STUB(rpc_dra6_get_interface_id_gen_1)},
    {274, STUB(rpc_dra6_get_remote_id_gen_1)},
    {275, STUB(rpc_dra6_intf_get_counters_per_vlan_1)},
    {276, STUB(rpc_dra6_intf_get_ndp_counters_per_vlan_1)},
    {280, STUB(rpc_dra6_get_vlan_list_1)},
    {290, STUB(rpc_dra6_set_vlan_state_1)},
    {291, STUB(rpc_dra6_set_vlan_interfaceid_1)},
    {292, STUB(rpc_dra6_set_vlan_remoteid_1)},
};

// CLI configuration numbers run 1 to 44 with no gap; 45 must be refused.
const Procedure kCliConfig[] = {
    {1, STUB(cliconfig_rpc_save_config_script_1)},
    {2, STUB(cliconfig_rpc_get_running_config_script_1)},
    {3, STUB(cliconfig_rpc_get_running_config_script_intf_1)},
    {4, STUB(cliconfig_rpc_clear_config_1)},
    {5, STUB(cliconfig_rpc_lock_admin_mode_1)},
    {6, STUB(cliconfig_rpc_admin_mode_available_1)},
    {7, STUB(cliconfig_rpc_logging_enable_1)},
    {8, STUB(cliconfig_rpc_set_printout_limit_1)},
    {9, STUB(cliconfig_rpc_set_prompt_1)},
    {10, STUB(cliconfig_rpc_get_settings_1)},
    {11, STUB(cliconfig_rpc_telnet_sessions_1)},
    {12, STUB(cliconfig_rpc_telnet_timeout_1)},
    {13, STUB(cliconfig_rpc_ssh_sessions_1)},
    {14, STUB(cliconfig_rpc_ssh_timeout_1)},
    {15, STUB(cliconfig_rpc_get_telnet_settings_1)},
    {16, STUB(cliconfig_rpc_get_ssh_settings_1)},
    {17, STUB(cliconfig_rpc_upgrade_to_package_1)},
    {18, STUB(cliconfig_rpc_get_boot_packages_1)},
    {19, STUB(cliconfig_rpc_boot_package_1)},
    {20, STUB(cliconfig_rpc_save_config_custom_name_script_1)},
    {21, STUB(cliconfig_rpc_set_timeout_1)},
    {22, STUB(cliconfig_rpc_get_timeout_1)},
    {23, STUB(cliconfig_rpc_set_scripting_mode_1)},
    {24, STUB(cliconfig_rpc_scripting_mode_1)},
    {25, STUB(cliconfig_rpc_configuration_applied_1)},
    {26, STUB(cliconfig_rpc_pre_configuration_applying_1)},
    {27, STUB(cliconfig_rpc_set_profile_mode_1)},
    {28, STUB(cliconfig_rpc_get_profile_mode_1)},
    {29, STUB(cliconfig_rpc_save_config_to_backup_package_1)},
    {30, STUB(cliconfig_rpc_get_boot_packages_and_status_1)},
    {31, STUB(cliconfig_rpc_save_dynamic_profiles_1)},
    {32, STUB(cliconfig_rpc_set_scripting_dynamic_profiles_mode_1)},
    {33, STUB(cliconfig_rpc_scripting_dynamic_profiles_mode_1)},
    {34, STUB(cliconfig_rpc_auto_config_timer_reset_1)},
    {35, STUB(cliconfig_rpc_auto_save_config_get_1)},
    {36, STUB(cliconfig_rpc_config_status_get_1)},
    {37, STUB(cliconfig_rpc_set_chassis_id_1)},
    {38, STUB(cliconfig_rpc_get_chassis_id_1)},
    {39, STUB(cliconfig_rpc_check_ble_1)},
    {40, STUB(cliconfig_rpc_check_bll_feature_1)},
    {41, STUB(cliconfig_rpc_save_config_script_dov_1)},
    {42, STUB(cliconfig_rpc_script_apply_progress_set_1)},
    {43, STUB(cliconfig_rpc_script_apply_progress_get_1)},
    {44, STUB(cliconfig_rpc_is_script_apply_in_progress_1)},
};

// Diagnostics numbers run 1 to 16 with no gap; 17 must be refused.
const Procedure kDiagnostics[] = {
    {1, STUB(rpcalarmdataget_1)},
    {2, STUB(rpcalarmlistget_1)},
    {3, STUB(rpcalarmfilterget_1)},
    {4, STUB(rpcalarmseverityget_1)},
    {5, STUB(rpctestprogget_1)},
    {6, STUB(rpcseterrormeasure_1)},
    {7, STUB(rpcsetalarmseverity_1)},
    {8, STUB(rpcaddalarmseverity_1)},
    {9, STUB(rpcdelalarmseverity_1)},
    {10, STUB(rpcaddalarmfilter_1)},
    {11, STUB(rpcdelalarmfilter_1)},
    {12, STUB(rpcsettestactivity_1)},
    {13, STUB(rpcsettestpriority_1)},
    {14, STUB(rpcsettesttime_1)},
    {15, STUB(rpcgetsensordata_1)},
    {16, STUB(rpcsetsensordata_1)},
};

// ACS numbers run 1 to 6, so the dispatch test probes 1 to 7 and expects RPC_PROCUNAVAIL only for
// 7.
const Procedure kAcs[] = {
    {1, STUB(rpc_acs_enable_1)},
    {2, STUB(rpc_acs_disable_1)},
    {3, STUB(rpc_acs_set_url_1)},
    {4, STUB(rpc_acs_get_info_1)},
    {5, STUB(rpc_acs_is_acs_enabled_1)},
    {6, STUB(rpc_acs_get_current_info_1)},
};

// SFP numbers run 1 to 7 and 10 to 13, so 8, 9 and 14 must be refused.
const Procedure kSfp[] = {
    {1, STUB(rpc_sfp_test_1)},
    {2, STUB(rpc_sfp_get_sfp_module_info_1)},
    {3, STUB(rpc_sfp_get_sfp_data_info_1)},
    {4, STUB(rpc_sfp_get_sfp_data_class_info_1)},
    {5, STUB(rpc_sfp_get_sfp_data_info_all_1)},
    {6, STUB(rpc_sfp_is_port_operational_on_sfp_1)},
    {7, STUB(rpc_sfp_is_disabled_1)},
    {10, STUB(rpc_sfp_speed_set_1)},
    {11, STUB(rpc_sfp_fec_set_1)},
    {12, STUB(rpc_sfp_autonegotiation_set_1)},
    {13, STUB(rpc_sfp_rate_data_get_1)},
};

#undef STUB

// A test parameter: a display name, the RPC program number the client binds to, and that program's
// procedure rows.
struct Program {
    const char* name;
    unsigned long number;
    std::vector<Procedure> procedures;
};

template <size_t N>
Program program(const char* name, unsigned long number, const Procedure (&procs)[N]) {
    // Copies a fixed table into a vector; N is deduced from the array, so a row added to a table
    // is picked up with no count to update.
    return Program{name, number, std::vector<Procedure>(procs, procs + N)};
}

// gtest finds this by argument-dependent lookup and prints a parameter as its name, instead of raw
// bytes, in failure messages.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const std::vector<Program>& programs() {
    // Built once on the first call, by a function-local static initialised from a lambda; the
    // instantiation below reads it when the parameters are generated, and the returned reference
    // stays valid for the whole run.
    static const std::vector<Program> all = [] {
        std::vector<Program> p{
            program("Bridge", BRIDGE_PROG, kBridge),
            program("Igmp", IGMP_PROG, kIgmp),
            program("Cfm", CFM_PROG, kCfm),
            program("Erps", ERPS_PROG, kErps),
            program("DhcpRelay", DHCPRELAY_PROG, kDhcpRelay),
            program("CliConfig", CLICONFIG_PROG, kCliConfig),
            program("Diagnostics", DIAGNOSTICS_PROG, kDiagnostics),
            program("Acs", ACS_PROG, kAcs),
            program("Sfp", SFP_PROG, kSfp),
        };
        return p;
    }();
    return all;
}

// Each test of this fixture runs once per Program in programs().
class ClientIRoundTrip : public ::testing::TestWithParam<Program> {
protected:
    // Clears the simulator's call log and its configured faults before each test, so calls and
    // failures left by an earlier program do not leak into the counts below.
    void SetUp() override {
        simulator().clearCalls();
        simulator().clearFaults();
    }
};

TEST_P(ClientIRoundTrip, EveryStubReachesItsProcedureAndGetsAReply) {
    const Program& p = GetParam();
    // Binds a client to the program number; a null handle means nothing answers for that number,
    // and the assertion stops the test before any call.
    TestClient client(p.number);
    ASSERT_NE(client.get(), nullptr) << "program not registered";
    // Must be set before any proc.call(), because Plain<CLIENT*> reads it inside the lambda.
    currentClient = client.get();
    for (const Procedure& proc : p.procedures) {
        // Tags every failure raised in this iteration with the stub's name.
        SCOPED_TRACE(proc.stub);
        // Cleared per procedure so that calls() below holds only the request this one stub makes.
        simulator().clearCalls();
        // On failure the message gives the text of the status that yrpc_last_status reports for
        // the failed call.
        EXPECT_TRUE(proc.call()) << clnt_sperrno(yrpc_last_status());
        auto calls = simulator().calls(p.number);
        // Exactly one call must reach the server; a stub that reaches nothing fails here, and the
        // assertion ends the test.
        ASSERT_EQ(calls.size(), 1u);
        // A stub bound to a number other than the one in its row fails here.
        EXPECT_EQ(calls[0].procedure, proc.number);
    }
    // Reset so that no later Plain<CLIENT*> call picks up a handle whose client is gone once this
    // scope ends.
    currentClient = nullptr;
}

// The server answers exactly the numbers above: every other number up to one past the
// highest is an unknown procedure to it.
TEST_P(ClientIRoundTrip, ServerDispatchesExactlyTheseNumbers) {
    const Program& p = GetParam();
    TestClient client(p.number);
    ASSERT_NE(client.get(), nullptr);
    unsigned long highest = 0;
    std::vector<bool> known;
    for (const Procedure& proc : p.procedures) {
        // The vector grows to cover the largest number seen so far; for SFP it ends with size 14,
        // true at 1–7 and 10–13.
        if (proc.number >= known.size()) known.resize(proc.number + 1, false);
        known[proc.number] = true;
        highest = std::max(highest, proc.number);
    }
    // Timeout of 25 seconds given to each clnt_call.
    timeval timeout{25, 0};
    // Starts at 1, so procedure 0 is never probed, and ends one past the highest, so a number
    // beyond the table is checked as well.
    for (unsigned long n = 1; n <= highest + 1; ++n) {
        // Sends no arguments and decodes no result; a listed procedure that then fails to decode
        // its arguments still counts as dispatched, because only RPC_PROCUNAVAIL is checked.
        clnt_stat s = clnt_call(client.get(), n, (xdrproc_t)xdr_void, nullptr, (xdrproc_t)xdr_void, nullptr,
                                timeout);
        // For n = highest + 1 the index lies past the vector's end, so the size check makes it
        // unknown instead of reading out of range.
        bool isKnown = n < known.size() && known[n];
        // Fails both ways: a listed number answered with RPC_PROCUNAVAIL, or an unlisted number
        // answered with any other status.
        EXPECT_EQ(s != RPC_PROCUNAVAIL, isKnown) << "procedure " << n << ": " << clnt_sperrno(s);
    }
}

// One instance per program, named after the program by the generator, as in
// Programs/ClientIRoundTrip.ServerDispatchesExactlyTheseNumbers/Acs; the names must stay distinct
// and valid in test names.
INSTANTIATE_TEST_SUITE_P(Programs, ClientIRoundTrip, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
