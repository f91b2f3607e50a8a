<resources>
	<resource name="demo_shore" type="resource_scene">
		<geometry name="background" model="demo.bg_shore" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
		<geometry name="door" cursor="cur_hand" model="demo.item_door" collision="demo.square" local="110 0 0 0 110 0 0 0 1 172 262 0"/>
		<geometry name="chest" cursor="cur_hand" model="demo.item_chest" collision="demo.square" local="150 0 0 0 150 0 0 0 1 420 180 0"/>
		<geometry name="chest_open" cursor="cur_hand" model="demo.item_lid_open" collision="demo.square" visible="0" local="150 0 0 0 150 0 0 0 1 420 180 0"/>
		<geometry name="path" cursor="cur_hand" model="demo.item_path" collision="demo.square" local="110 0 0 0 110 0 0 0 1 930 120 0"/>
		<geometry name="shell_a" model="demo.item_shell" collision="demo.square" ispy="1" local="64 0 0 0 64 0 0 0 1 560 270 0"/>
		<geometry name="shell_b" model="demo.item_shell" collision="demo.square" ispy="1" local="56 0 0 0 56 0 0 0 1 820 226 0"/>
		<geometry name="starfish" model="demo.item_starfish" collision="demo.square" ispy="2" local="80 0 0 0 80 0 0 0 1 330 380 0"/>
		<geometry name="bottle" model="demo.item_bottle" collision="demo.square" ispy="3" local="70 0 0 0 70 0 0 0 1 660 300 0"/>
		<geometry name="feather" model="demo.item_feather" collision="demo.square" ispy="2" local="64 0 0 0 64 0 0 0 1 120 400 0"/>
		<object name="full_items"/>
		<geometry name="shell_bonus" model="demo.item_shell" collision="demo.square" color="1 0.85 0.6 1" local="44 0 0 0 44 0 0 0 1 250 452 0"/>
	</resource>
</resources>
