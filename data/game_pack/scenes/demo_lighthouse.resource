<resources>
	<resource name="demo_lighthouse" type="resource_scene">
		<geometry name="background" model="demo.bg_lighthouse" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
		<geometry name="lamp" cursor="cur_hand" model="demo.item_lamp" collision="demo.square" local="220 0 0 0 220 0 0 0 1 512 330 0"/>
		<geometry name="lamp_on" cursor="cur_hand" model="demo.item_lamp_on" collision="demo.square" visible="0" local="220 0 0 0 220 0 0 0 1 512 330 0"/>
		<geometry name="path_back" cursor="cur_hand" model="demo.item_path" collision="demo.square" local="0 110 0 -110 0 0 0 0 1 90 400 0"/>
	</resource>
</resources>
